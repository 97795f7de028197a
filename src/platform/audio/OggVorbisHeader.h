#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

/// The format and length of an Ogg Vorbis file, read from its first and last Ogg pages alone.
///
/// Opening a file with libsndfile to learn its length sets up the whole Vorbis decoder (every
/// codebook unpacked and sorted): about a million instructions a clip, paid at start for every
/// character's sounds although nothing plays them yet. The identification header (first page)
/// holds the channels and the sample rate, and the granule position of the stream's last page
/// is its length in sample frames, so two small reads give what a clip needs until it is played.
///
/// Only a plain stream is taken: a first page that begins the stream with the identification
/// header alone, and a last page that ends the same stream and the file, both with checksums
/// that hold. Anything else gives none, and the caller asks libsndfile, which knows every other
/// case; the samples are decoded by libsndfile either way. The length counts from granule 0, as
/// libvorbis writes a stream; a stream cut out of a longer one (its first audio at a later
/// granule) would count the frames before its start too, and decodes fewer than that.
struct OggVorbisHeader {
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t frames = 0;

    /// None when the file is not such a stream, is cut short, or cannot be read.
    static std::optional<OggVorbisHeader> Read(const std::filesystem::path& file);
};

}  // namespace engine
