/*
 * Plays clips on the audio system's backend, holding one main voice and a list of one-shots by
 * their handles. Awake fetches the system and registers the source; before that and after
 * OnDestroy system_ is null and nothing can play. LevelsFor sets the levels when a voice starts,
 * and RefreshLevels pushes them again when volume or output changes.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

// The system pointer, voices and pause flag keep their defaults, so a copy has to register in its
// own Awake.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume_(other.volume_),
      mixer_(other.mixer_),
      group_(other.group_) {}

void AudioSource::Configure(const Json& j) {
    std::string path;
    if (Read(j, "clip", path)) clip = AudioClip::Load(path);
    Read(j, "loop", loop);
    Read(j, "playOnAwake", playOnAwake);
    // Read into a local so that the value passes through SetVolume's clamp.
    float v = volume_;
    if (Read(j, "volume", v)) SetVolume(v);
    Read(j, "mixer", mixer_);
    Read(j, "group", group_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? volume_ : std::clamp(volume, 0.0f, 1.0f);
    RefreshLevels();
}

void AudioSource::SetOutput(std::string mixerPath, std::string group) {
    mixer_ = std::move(mixerPath);
    group_ = std::move(group);
    RefreshLevels();
}

float AudioSource::gain() {
    if (!system_ || mixer_.empty()) return 1.0f;
    return system_->Mixer(mixer_).GroupGain(group_);
}

// The scale is applied before the clamp: volume 0.5 at scale 3 gives 1, not 1.5.
VoiceLevels AudioSource::LevelsFor(float scale) { return {std::clamp(volume_ * scale, 0.0f, 1.0f), gain()}; }

bool AudioSource::CanPlay(const char* what) const {
    if (system_ && isActiveAndEnabled()) return true;
    Log::Warning(std::string("Audio: ") + what + " on the disabled source of " + gameObject().name() + " ignored");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // main_ is not reset when a clip ends by itself, so this may name an ended voice, which the
    // backend ignores.
    if (main_) system_->backend().Stop(main_);
    main_ = clip ? system_->backend().Start(clip, loop, LevelsFor(1.0f), system_->now()) : 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (!system_ || !main_ || paused_) return;
    // Only the main voice pauses; one-shots play on.
    system_->backend().SetPaused(main_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!system_ || !main_ || !paused_) return;
    system_->backend().SetPaused(main_, false);
    paused_ = false;
}

void AudioSource::Stop() {
    if (!system_) return;
    if (main_) system_->backend().Stop(main_);
    for (auto& s : oneShots_) system_->backend().Stop(s.voice);
    main_ = 0;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    // A negative scale becomes silence. No upper limit is needed here, as LevelsFor clamps the
    // product.
    const float scale = std::isnan(volumeScale) ? 1.0f : std::max(volumeScale, 0.0f);
    if (VoiceId v = system_->backend().Start(std::move(oneShot), false, LevelsFor(scale), system_->now()))
        oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const { return system_ && main_ && !paused_ && system_->backend().IsActive(main_); }

bool AudioSource::isPaused() const { return system_ && main_ && paused_ && system_->backend().IsActive(main_); }

void AudioSource::RefreshLevels() {
    if (!system_) return;
    AudioBackend& backend = system_->backend();
    if (main_) backend.SetLevels(main_, LevelsFor(1.0f));
    // Drops ended one-shots, which otherwise stay listed until Stop.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsActive(s.voice); });
    for (auto& s : oneShots_) backend.SetLevels(s.voice, LevelsFor(s.scale));
}

void AudioSource::Awake() {
    system_ = &world().Service<AudioSystem>();
    system_->Add(this);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    // Stop must run while system_ is still set, as it returns early on null and would leave the
    // voices sounding.
    Stop();
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

}  // namespace engine
