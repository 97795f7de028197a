/*
 * Fixes the backend once, at construction: the process-wide opener is tried first, and the silent
 * backend fills in when there is none or it fails. Each frame then advances the backend to the
 * world's unscaled time before the registered sources refresh their levels. Mixers are created on
 * demand, one per path.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {

// A function-local static is built on the first call, so an opener can be set even during static
// initialisation.
AudioSystem::DeviceOpener& Opener() {
    static AudioSystem::DeviceOpener opener;
    return opener;
}

}  // namespace

void AudioSystem::SetDeviceOpener(DeviceOpener opener) { Opener() = std::move(opener); }

AudioSystem::AudioSystem(World& world) : world_(world) {
    if (auto& open = Opener()) {
        std::string reason;
        backend_ = open(reason);
        if (!backend_) Log::Warning("Audio: no sound device (" + reason + "); playing silently");
    }
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

SilentAudioBackend* AudioSystem::silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

double AudioSystem::now() const { return world_.time().unscaledTime; }

AudioMixer& AudioSystem::Mixer(const std::string& resourcePath) {
    auto& slot = mixers_[resourcePath];
    if (!slot) {
        auto json = Resources::LoadJson(resourcePath);
        if (!json) Log::Warning("Audio: no mixer at " + resourcePath + "; its groups play at full gain");
        // The slot is filled even when loading failed, so a missing path warns once and later
        // calls return the same empty mixer.
        slot = std::make_unique<AudioMixer>(AudioMixer::FromJson(json ? *json : Json::object(), resourcePath));
    }
    return *slot;
}

void AudioSystem::FrameStep(float /*dt*/) {
    backend_->Advance(now());
    // Walks sources_ directly, so RefreshLevels must not add or remove a source.
    for (AudioSource* s : sources_) s->RefreshLevels();
}

void AudioSystem::Add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) { std::erase(sources_, source); }

}  // namespace engine
