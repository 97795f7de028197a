#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonFields.h"
#include "platform/replay/ReplayFrame.h"

namespace engine {

/// A recorded run: a header that says what was played and how it came out (JSON: seed, kind,
/// setup, build version, outcome, digest; its members are the caller's), and every frame.
///
/// On disk (docs/replays.md): the magic "TCREPLAY", the format version and the header's length
/// (two 32-bit little-endian words), the header, then the raw and compressed lengths of the
/// frame stream and the stream itself, compressed with zlib. Readers refuse anything else with
/// one line: a file that is cut short, too large, of another format version, or not a replay.
struct ReplayFile {
    static constexpr std::uint32_t kFormatVersion = 1;
    /// Limits a reader holds a file to, so a hostile file cannot make it allocate without bound.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    static constexpr std::uint32_t kMaxHeaderBytes = 64u << 10;
    static constexpr std::uint32_t kMaxStreamBytes = 64u << 20;
    static constexpr std::size_t kMaxFrames = 20'000'000;
    static constexpr std::size_t kMaxEventsPerFrame = 4096;

    OrderedJson header;
    std::vector<ReplayFrame> frames;

    /// The file's bytes.
    std::string Encode() const;
    /// Writes the file atomically (temporary file, then rename). False after logging a failure.
    bool Write(const std::filesystem::path& path) const;

    /// The replay in `bytes`, or none with `error` set to one line saying what is wrong.
    static std::optional<ReplayFile> Decode(std::string_view bytes, std::string& error);
    /// As Decode, from a file; a file larger than kMaxFileBytes is refused before it is read.
    static std::optional<ReplayFile> Read(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
