#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound: 16-bit signed PCM, interleaved by channel. Clips are immutable once made and shared
/// between every source that plays them.
///
/// A clip read from a file knows its format and length from the file's header alone; the
/// samples are decoded the first time something asks for them (a sound device does, the silent
/// backend never does), so a headless match decodes no sound at all. Main thread only.
class AudioClip {
public:
    /// Longest clip a file may decode to, so a hostile or broken file cannot eat the memory.
    static constexpr double kMaxSeconds = 600.0;

    /// A clip from samples already in memory. `channels` is 1 or 2; `samples.size()` a multiple
    /// of it; `sampleRate` 8000 to 192000. Returns nullptr (logged) when a limit is broken.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<std::int16_t> samples);
    /// A WAV or Ogg Vorbis file, its header checked against the same limits. Returns nullptr
    /// (logged) when it is missing, unreadable or out of the limits.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& file);
    /// The clip at a resource path without extension ("Audio/Music/MenuLoop" finds
    /// <resources>/Audio/Music/MenuLoop.ogg, else .wav). Read once per process and cached.
    static std::shared_ptr<const AudioClip> Load(const std::string& resourcePath);
    /// Reads the header of every WAV and Ogg file under a resource folder into the cache, so a
    /// process that forks workers reads them once for all of them. Returns the clips cached.
    static std::size_t Preload(const std::string& folder);
    /// Forgets the cache (tests that swap the resource root).
    static void ClearCache();

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Sample frames (one sample per channel each), as the header gives them.
    std::size_t frames() const { return frames_; }
    double lengthSeconds() const { return static_cast<double>(frames()) / sampleRate_; }
    /// The samples; a clip from a file decodes them on the first call. A file cut short since
    /// its header was read gives the frames that still decode (an unreadable one none, logged).
    const std::vector<std::int16_t>& samples() const;
    /// False while a clip from a file has not been decoded yet.
    bool decoded() const { return source_.empty(); }

    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    /// A clip of `frames` frames whose samples are decoded from `source` when first asked for.
    AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, std::filesystem::path source);

private:
    static std::shared_ptr<const AudioClip> ReadHeader(const std::filesystem::path& file, std::string name);

    std::string name_;
    int sampleRate_;
    int channels_;
    std::size_t frames_;
    mutable std::filesystem::path source_;  ///< The file still to decode; empty once decoded.
    mutable std::vector<std::int16_t> samples_;
};

}  // namespace engine
