#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A decoded sound: 16-bit signed PCM, interleaved by channel. Clips are immutable once made and
/// shared between every source that plays them.
class AudioClip {
public:
    /// Longest clip a file may decode to, so a hostile or broken file cannot eat the memory.
    static constexpr double kMaxSeconds = 600.0;

    /// A clip from samples already in memory. `channels` is 1 or 2; `samples.size()` a multiple
    /// of it; `sampleRate` 8000 to 192000. Returns nullptr (logged) when a limit is broken.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<std::int16_t> samples);
    /// Decodes a WAV or Ogg Vorbis file. Returns nullptr (logged) when it is missing or unreadable.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& file);
    /// The clip at a resource path without extension ("Audio/Music/MenuLoop" finds
    /// <resources>/Audio/Music/MenuLoop.ogg, else .wav). Decoded once per process and cached.
    static std::shared_ptr<const AudioClip> Load(const std::string& resourcePath);
    /// Forgets the cache (tests that swap the resource root).
    static void ClearCache();

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frames()) / sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

private:
    static std::shared_ptr<const AudioClip> Decode(const std::filesystem::path& file, std::string name);

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
