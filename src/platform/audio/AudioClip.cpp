#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <map>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    return cache;
}

bool ValidFormat(int sampleRate, int channels) {
    return (channels == 1 || channels == 2) && sampleRate >= 8000 && sampleRate <= 192000;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<std::int16_t> samples) {
    if (!ValidFormat(sampleRate, channels) || samples.size() % static_cast<std::size_t>(channels) != 0 ||
        static_cast<double>(samples.size()) / channels / sampleRate > kMaxSeconds) {
        Log::Warning("Audio: clip \"" + name + "\" has an unsupported format; not used");
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    return Decode(file, file.stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::filesystem::path& file, std::string name) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        Log::Warning("Audio: cannot read " + file.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip;
    if (!ValidFormat(info.samplerate, info.channels) || info.frames < 0 ||
        static_cast<double>(info.frames) / info.samplerate > kMaxSeconds) {
        Log::Warning("Audio: " + file.string() + " has an unsupported format; not used");
    } else {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) *
                                          static_cast<std::size_t>(info.channels));
        const sf_count_t read = sf_readf_short(sf, samples.data(), info.frames);
        samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
        clip = FromSamples(std::move(name), info.samplerate, info.channels, std::move(samples));
    }
    sf_close(sf);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    for (const char* ext : {".ogg", ".wav"}) {
        const auto file = Resources::Root() / (resourcePath + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        clip = Decode(file, resourcePath);
        break;
    }
    if (!clip) Log::Warning("Audio: no sound at " + resourcePath);
    cache[resourcePath] = clip;
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
