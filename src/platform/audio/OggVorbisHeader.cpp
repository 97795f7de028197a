#include "platform/audio/OggVorbisHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// Ogg page layout (RFC 3533): capture "OggS", version, flags, granule (8), serial (4),
// sequence (4), checksum (4), segment count, then one lacing value per segment.
constexpr std::size_t kPageHeader = 27;
constexpr std::size_t kMaxPage = kPageHeader + 255 + 255 * 255;
constexpr std::uint8_t kBeginsStream = 0x02;
constexpr std::uint8_t kEndsStream = 0x04;
/// The identification header: type 1, "vorbis", version, channels, rate, three bit rates,
/// block sizes, framing bit.
constexpr std::size_t kIdentification = 30;

using Bytes = std::vector<unsigned char>;

std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

std::uint64_t Le64(const unsigned char* p) { return Le32(p) | (std::uint64_t{Le32(p + 4)} << 32); }

/// Ogg's CRC-32: polynomial 0x04c11db7, not reflected, starting at 0, over the page with its
/// checksum field taken as zero.
std::uint32_t PageChecksum(const unsigned char* page, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

struct Page {
    std::uint8_t flags;
    std::uint64_t granule;
    std::uint32_t serial;
    std::size_t size;  ///< Header, lacing values and body.
    std::size_t body;  ///< Where the body starts.
};

/// The page at `at`, when it lies whole inside `data` and its checksum holds.
std::optional<Page> PageAt(const Bytes& data, std::size_t at) {
    if (data.size() - at < kPageHeader) return std::nullopt;
    const unsigned char* p = data.data() + at;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return std::nullopt;
    const std::size_t segments = p[26];
    if (data.size() - at < kPageHeader + segments) return std::nullopt;
    std::size_t size = kPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) size += p[kPageHeader + i];
    if (data.size() - at < size || PageChecksum(p, size) != Le32(p + 22)) return std::nullopt;
    return Page{p[5], Le64(p + 6), Le32(p + 14), size, kPageHeader + segments};
}

Bytes ReadBytes(std::ifstream& in, std::streamoff from, std::size_t count) {
    Bytes bytes(count);
    in.seekg(from);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(in ? count : 0);
    return bytes;
}

}  // namespace

std::optional<OggVorbisHeader> OggVorbisHeader::Read(const std::filesystem::path& file) {
    std::error_code ec;
    const auto fileSize = static_cast<std::size_t>(std::filesystem::file_size(file, ec));
    if (ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;

    const Bytes head = ReadBytes(in, 0, std::min(fileSize, kPageHeader + 1 + kIdentification));
    const std::optional<Page> first = head.empty() ? std::nullopt : PageAt(head, 0);
    // The stream's first page holds the identification header alone, at granule 0.
    if (!first || first->flags != kBeginsStream || first->granule != 0 || head[26] != 1 ||
        head[kPageHeader] != kIdentification)
        return std::nullopt;
    const unsigned char* id = head.data() + first->body;
    if (id[0] != 1 || std::string_view(reinterpret_cast<const char*>(id + 1), 6) != "vorbis" || Le32(id + 7) != 0 ||
        (id[29] & 1) == 0)
        return std::nullopt;
    OggVorbisHeader header;
    header.channels = id[11];
    const std::uint32_t rate = Le32(id + 12);
    if (header.channels == 0 || rate == 0 || rate > 0x7fffffffu) return std::nullopt;
    header.sampleRate = static_cast<int>(rate);

    // The last page ends the file and the stream; its granule position counts every frame.
    const std::size_t tailSize = std::min(fileSize, kMaxPage);
    const Bytes tail = ReadBytes(in, static_cast<std::streamoff>(fileSize - tailSize), tailSize);
    if (tail.size() < kPageHeader) return std::nullopt;
    for (std::size_t at = tail.size() - kPageHeader + 1; at-- > 0;) {
        if (tail[at] != 'O') continue;
        const std::optional<Page> last = PageAt(tail, at);
        if (!last || at + last->size != tail.size()) continue;
        if ((last->flags & kEndsStream) == 0 || last->serial != first->serial ||
            static_cast<std::int64_t>(last->granule) < 0)
            return std::nullopt;
        header.frames = last->granule;
        return header;
    }
    return std::nullopt;
}

}  // namespace engine
