/*
 * Builds clips from samples in memory or from sound files, and caches those found by resource
 * path. LoadFile and Load both go through ReadHeader, which checks format and length but decodes
 * nothing. The first call of samples() opens the file again and decodes it. Preload walks a folder
 * and passes each sound file to Load. Neither the cache nor the late decoding takes a lock.
 */
#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <map>

#include "platform/audio/OggVorbisHeader.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {

// Built on first use, so it does not depend on the order of static initialisation. A null value
// records a path that gave no clip.
std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    return cache;
}

bool ValidFormat(int sampleRate, int channels) {
    return (channels == 1 || channels == 2) && sampleRate >= 8000 && sampleRate <= 192000;
}

}  // namespace

// Divides by the channel count unchecked, so it must not be zero; FromSamples makes sure of that
// before it constructs a clip.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(samples.size() / static_cast<std::size_t>(channels)),
      samples_(std::move(samples)) {}

// Leaves samples_ empty; the non-empty source_ is what marks the clip as still to be decoded.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, std::filesystem::path source)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames), source_(std::move(source)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<std::int16_t> samples) {
    // ValidFormat has to come first: it rules out a zero channel count or rate before the modulo
    // and the divisions. Stereo at 48000 Hz reaches the limit at 57,600,000 samples (48000 * 2 *
    // 600).
    if (!ValidFormat(sampleRate, channels) || samples.size() % static_cast<std::size_t>(channels) != 0 ||
        static_cast<double>(samples.size()) / channels / sampleRate > kMaxSeconds) {
        Log::Warning("Audio: clip \"" + name + "\" has an unsupported format; not used");
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    return ReadHeader(file, file.stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::ReadHeader(const std::filesystem::path& file, std::string name) {
    SF_INFO info{};
    // A plain Ogg Vorbis stream gives its format and length from two pages; libsndfile would set
    // up the whole decoder to tell the same (OggVorbisHeader).
    if (const std::optional<OggVorbisHeader> ogg = OggVorbisHeader::Read(file)) {
        info.samplerate = ogg->sampleRate;
        info.channels = ogg->channels;
        // Capped before the cast, so an enormous unsigned count stays positive and fails the
        // length check below.
        info.frames = static_cast<sf_count_t>(std::min<std::uint64_t>(ogg->frames, INT64_MAX));
    } else {
        SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
        if (!sf) {
            Log::Warning("Audio: cannot read " + file.string() + ": " + sf_strerror(nullptr));
            return nullptr;
        }
        sf_close(sf);
    }
    if (!ValidFormat(info.samplerate, info.channels) || info.frames < 0 ||
        static_cast<double>(info.frames) / info.samplerate > kMaxSeconds) {
        Log::Warning("Audio: " + file.string() + " has an unsupported format; not used");
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), info.samplerate, info.channels,
                                             static_cast<std::size_t>(info.frames), file);
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (source_.empty()) return samples_;
    // Taking the path out before decoding allows one attempt only: after a failure samples_ stays
    // empty and later calls return it without touching the file. The clear() is needed because a
    // moved-from path is not guaranteed to be empty.
    const std::filesystem::path file = std::move(source_);
    source_.clear();
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    // The file may have changed since its header was read: never read more than the header
    // promised, nor in another layout.
    if (!sf || info.channels != channels_ || info.samplerate != sampleRate_) {
        Log::Warning("Audio: " + file.string() + " changed or became unreadable; \"" + name_ + "\" plays nothing");
        if (sf) sf_close(sf);
        return samples_;
    }
    // The smaller of the promised and the present length, with a negative count taken as 0: 1000
    // promised and 800 present gives 800.
    const auto frames = static_cast<sf_count_t>(std::min<std::size_t>(frames_, static_cast<std::size_t>(
                                                                                    std::max<sf_count_t>(info.frames, 0))));
    samples_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
    const sf_count_t read = sf_readf_short(sf, samples_.data(), frames);
    // Cuts the buffer to the frames actually delivered, so a decode that stops early leaves no
    // silent tail. frames() still reports the header's count.
    samples_.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) * static_cast<std::size_t>(channels_));
    sf_close(sf);
    return samples_;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    // A cached null is returned too, so a missing sound is searched for and logged once until the
    // cache is cleared.
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    // The first existing file decides: if the .ogg is there but rejected, the .wav is not tried.
    for (const char* ext : {".ogg", ".wav"}) {
        const auto file = Resources::Root() / (resourcePath + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        clip = ReadHeader(file, resourcePath);
        break;
    }
    if (!clip) Log::Warning("Audio: no sound at " + resourcePath);
    cache[resourcePath] = clip;
    return clip;
}

std::size_t AudioClip::Preload(const std::string& folder) {
    const std::filesystem::path root = Resources::Root();
    std::size_t cached = 0;
    std::error_code ec;
    // The error-code overloads do not throw on a file system error; a missing folder ends the loop
    // at once and gives 0.
    for (std::filesystem::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() != ".ogg" && file.extension() != ".wav") continue;
        // Rebuilds the key that Load expects: <root>/Audio/Hit.ogg becomes "Audio/Hit".
        std::filesystem::path resource = file.lexically_relative(root);
        resource.replace_extension();
        cached += Load(resource.generic_string()) ? 1 : 0;
    }
    return cached;
}

// Clips still held elsewhere live on through their shared pointers.
void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
