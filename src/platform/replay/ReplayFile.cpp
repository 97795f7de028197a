/*
 * Turns a replay into bytes and back. The layout is the magic text, format version, header length,
 * JSON header, raw and packed stream lengths, then the zlib-packed frame stream up to the end of
 * the file. Encode writes it through the Put functions; Decode walks it with a Reader, unpacks the
 * stream and hands it to DecodeFrames. The writing and reading halves mirror each other field by
 * field, so a change to one needs the same change in the other and a new kFormatVersion. Decoding
 * stops at the first fault and explains it in `error`.
 */
#include "platform/replay/ReplayFile.h"

#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/files/Files.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "TCREPLAY";
constexpr float kMaxFrameSeconds = 10.0f;

// ---- Writing the frame stream: varints, zigzag ids, little-endian words ----

void PutVarint(std::string& out, std::uint64_t v) {
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC
    // 0x02: its low seven bits 0x2C with the top bit added, then 300 >> 7 = 2.
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Shifting fixes the byte order, so files do not depend on the machine that wrote them.
void PutWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Stores the exact bits, so a replay feeds back the very same value without rounding.
void PutFloat(std::string& out, float f) { PutWord(out, std::bit_cast<std::uint32_t>(f)); }

// Puts small negative numbers next to small positive ones, as a varint of a plain negative would
// take ten bytes: 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// The low bit is the sign: 3 gives 1 ^ -1 = -2.
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

/// Per frame: a tag (events << 2 | check << 1 | new time), the time when it changed, the
/// events, the check. A run at a fixed frame time with no input is one byte a frame before
/// compression.
std::string EncodeFrames(const std::vector<ReplayFrame>& frames) {
    std::string out;
    // DecodeFrames starts from the same -1, which is no valid frame time, so the first real frame
    // always writes its own.
    float last = -1;
    for (const ReplayFrame& f : frames) {
        // Compares bits, not values: 0 and -0 count as different, and a repeated NaN as the same.
        const bool newTime = std::bit_cast<std::uint32_t>(f.seconds) != std::bit_cast<std::uint32_t>(last);
        // Two events, a check and an unchanged time give 2 << 2 | 2 = 10. Up to 31 events the tag
        // still fits one byte, as 31 << 2 | 3 = 127.
        PutVarint(out, (static_cast<std::uint64_t>(f.events.size()) << 2) | (f.check ? 2u : 0u) | (newTime ? 1u : 0u));
        if (newTime) PutFloat(out, last = f.seconds);
        for (const ReplayEvent& e : f.events) {
            // The numeric value of the kind goes into the file, so renumbering the enum changes
            // what old replays mean.
            out.push_back(static_cast<char>(e.kind));
            switch (e.kind) {
                case ReplayEvent::Kind::PointerDown:
                case ReplayEvent::Kind::PointerMove:
                case ReplayEvent::Kind::PointerUp:
                    PutFloat(out, e.position.x);
                    PutFloat(out, e.position.y);
                    PutVarint(out, ZigZag(e.pointerId));
                    break;
                case ReplayEvent::Kind::KeyDown:
                case ReplayEvent::Kind::KeyUp: PutVarint(out, static_cast<std::uint64_t>(e.key)); break;
                case ReplayEvent::Kind::ScreenSize:
                    PutVarint(out, static_cast<std::uint64_t>(e.width));
                    PutVarint(out, static_cast<std::uint64_t>(e.height));
                    break;
                // The remaining kinds carry no data beyond their kind byte.
                default: break;
            }
        }
        if (f.check) PutWord(out, *f.check);
    }
    return out;
}

// ---- Reading: every read is bounded; the first fault ends the read with its reason ----

class Reader {
public:
    // Keeps only a view, and Take returns views into the same bytes, so the buffer has to outlive
    // both.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool done() const { return at_ == bytes_.size(); }
    std::size_t at() const { return at_; }

    // Reads at most ten bytes (shifts 0 to 63). If the tenth still announces another, the read
    // fails, which bounds the loop on damaged input.
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!Need(1)) return 0;
            const auto b = static_cast<unsigned char>(bytes_[at_++]);
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;
        return 0;
    }
    // A failed read returns 0, which can also be a real value, so callers have to ask ok() before
    // trusting it. The same goes for the other reads.
    std::uint32_t Word() {
        if (!Need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_++])) << (8 * i);
        return v;
    }
    float Float() { return std::bit_cast<float>(Word()); }
    std::uint8_t Byte() { return Need(1) ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
    std::string_view Take(std::size_t n) {
        if (!Need(n)) return {};
        const std::string_view s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }

private:
    // Once a read fails, ok_ stays false and later reads fail too, so callers may do several reads
    // and test once. Comparing with the bytes left avoids the overflow that at_ + n could have
    // with a huge n; at_ never passes the end.
    bool Need(std::size_t n) {
        if (ok_ && bytes_.size() - at_ >= n) return true;
        ok_ = false;
        return false;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

/// One event, or none (with the reason) when it is not one this build can feed back.
std::optional<ReplayEvent> ReadEvent(Reader& in, std::string& error) {
    ReplayEvent e;
    // At the end of the input this gives 0, a kind like any other, so the caller checks in.ok()
    // before using the result.
    const std::uint8_t kind = in.Byte();
    if (kind >= static_cast<std::uint8_t>(ReplayEvent::Kind::Count)) {
        error = "an input change of unknown kind " + std::to_string(kind);
        return std::nullopt;
    }
    e.kind = static_cast<ReplayEvent::Kind>(kind);
    switch (e.kind) {
        case ReplayEvent::Kind::PointerDown:
        case ReplayEvent::Kind::PointerMove:
        case ReplayEvent::Kind::PointerUp:
            // Braces evaluate left to right, so x is read before y, in the order they were
            // written.
            e.position = {in.Float(), in.Float()};
            e.pointerId = UnZigZag(in.Varint());
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
                error = "a pointer position that is not a number";
                return std::nullopt;
            }
            break;
        case ReplayEvent::Kind::KeyDown:
        case ReplayEvent::Kind::KeyUp: {
            const std::uint64_t key = in.Varint();
            if (key > 255) {
                error = "a key number out of range";
                return std::nullopt;
            }
            e.key = static_cast<int>(key);
            break;
        }
        case ReplayEvent::Kind::ScreenSize: {
            const std::uint64_t w = in.Varint(), h = in.Varint();
            // The limits also keep both values within int for the casts below. Cut-short input
            // reads as 0 and is refused here too, but DecodeFrames then reports it as cut short.
            if (w < 1 || h < 1 || w > 100000 || h > 100000) {
                error = "a screen size out of range";
                return std::nullopt;
            }
            e.width = static_cast<int>(w), e.height = static_cast<int>(h);
            break;
        }
        default: break;
    }
    return e;
}

bool DecodeFrames(std::string_view stream, std::vector<ReplayFrame>& frames, std::string& error) {
    Reader in(stream);
    // Carried from frame to frame, since a frame without the new-time bit repeats the last time. A
    // first frame lacking it is left with -1 and refused below.
    float seconds = -1;
    while (in.ok() && !in.done()) {
        if (frames.size() >= ReplayFile::kMaxFrames) {
            error = "more frames than a replay may hold";
            return false;
        }
        ReplayFrame f;
        const std::uint64_t tag = in.Varint();
        const std::uint64_t events = tag >> 2;
        // Checked before any event is read, so a damaged count cannot drive the loop below.
        if (events > ReplayFile::kMaxEventsPerFrame) {
            error = "frame " + std::to_string(frames.size() + 1) + " holds more input changes than a frame may";
            return false;
        }
        if (tag & 1) seconds = in.Float();
        if (!in.ok()) break;
        if (!(seconds >= 0 && seconds <= kMaxFrameSeconds)) {  // also refuses NaN
            error = "frame " + std::to_string(frames.size() + 1) + " has no valid frame time";
            return false;
        }
        f.seconds = seconds;
        for (std::uint64_t i = 0; i < events && in.ok(); ++i) {
            std::optional<ReplayEvent> e = ReadEvent(in, error);
            // Comes before the test of `e`: when the bytes ran out, whatever ReadEvent objected to
            // is only a result of that, and the message after the loop is the right one.
            if (!in.ok()) break;
            if (!e) {
                error = "frame " + std::to_string(frames.size() + 1) + ": " + error;
                return false;
            }
            f.events.push_back(*e);
        }
        if (tag & 2) f.check = in.Word();
        if (!in.ok()) break;
        frames.push_back(std::move(f));
    }
    // The breaks above lead here. The frame being read was not added, but earlier ones stay in
    // `frames`; Decode drops them with the rest of the replay.
    if (!in.ok()) {
        error = "the frame stream ends in the middle of a frame";
        return false;
    }
    return true;
}

// Allocates rawSize bytes up front, so the caller has to bound it first, as Decode does with
// kMaxStreamBytes. zlib writes no more than that.
std::optional<std::string> Inflate(std::string_view packed, std::uint32_t rawSize, std::string& error) {
    std::string raw(rawSize, '\0');
    uLongf size = rawSize;
    const int status = uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                                  reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
    // A stream that unpacks cleanly but to fewer bytes than stated is refused as well.
    if (status != Z_OK || size != rawSize) {
        error = status == Z_BUF_ERROR ? "the frame stream is longer than its stated length, or cut short"
                                      : "the frame stream is damaged (it does not decompress)";
        return std::nullopt;
    }
    return raw;
}

}  // namespace

std::string ReplayFile::Encode() const {
    const std::string head = header.dump();
    const std::string raw = EncodeFrames(frames);
    // The largest size zlib may need for this input. compress2 replaces it with the size really
    // used, and the resize below cuts the buffer to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    std::string out(kMagic);
    PutWord(out, kFormatVersion);
    PutWord(out, static_cast<std::uint32_t>(head.size()));
    out += head;
    PutWord(out, static_cast<std::uint32_t>(raw.size()));
    PutWord(out, static_cast<std::uint32_t>(packed.size()));
    out += packed;
    return out;
}

bool ReplayFile::Write(const std::filesystem::path& path) const { return Files::WriteAtomic(path, Encode()); }

// Lengths are checked against their limits before anything is allocated by them, and the cheap
// checks come before parsing and unpacking.
std::optional<ReplayFile> ReplayFile::Decode(std::string_view bytes, std::string& error) {
    Reader in(bytes);
    if (in.Take(kMagic.size()) != kMagic) {
        error = "not a Tilechase replay (it does not start with " + std::string(kMagic) + ")";
        return std::nullopt;
    }
    const std::uint32_t version = in.Word();
    // in.ok() is tested too because a short file reads as version 0; it should be reported as cut
    // short further down, not as another format.
    if (in.ok() && version != kFormatVersion) {
        error = "replay format " + std::to_string(version) + ", and this build reads format " +
                std::to_string(kFormatVersion) + " only";
        return std::nullopt;
    }
    const std::uint32_t headSize = in.Word();
    if (in.ok() && headSize > kMaxHeaderBytes) {
        error = "the header claims " + std::to_string(headSize) + " bytes, more than a replay's header may hold";
        return std::nullopt;
    }
    const std::string_view head = in.Take(headSize);
    // The two declarators are evaluated in order, raw size first, as Encode writes them.
    const std::uint32_t rawSize = in.Word(), packedSize = in.Word();
    if (!in.ok()) {
        error = "the file is cut short (it ends before its frame stream)";
        return std::nullopt;
    }
    if (rawSize > kMaxStreamBytes) {
        error = "the frame stream claims " + std::to_string(rawSize) + " bytes, more than a replay may hold";
        return std::nullopt;
    }
    // The stream has to fill the rest of the file exactly. This also means the Take below cannot
    // come up short.
    if (bytes.size() - in.at() != packedSize) {
        error = bytes.size() - in.at() < packedSize ? "the file is cut short (its frame stream is incomplete)"
                                                    : "the file has bytes after its frame stream";
        return std::nullopt;
    }
    ReplayFile replay;
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw, which the
    // next test catches.
    replay.header = OrderedJson::parse(head, nullptr, false);
    if (replay.header.is_discarded() || !replay.header.is_object()) {
        error = "the header is not a JSON object";
        return std::nullopt;
    }
    const std::optional<std::string> raw = Inflate(in.Take(packedSize), rawSize, error);
    if (!raw || !DecodeFrames(*raw, replay.frames, error)) return std::nullopt;
    return replay;
}

std::optional<ReplayFile> ReplayFile::Read(const std::filesystem::path& path, std::string& error) {
    // The limit goes into the read itself, so an oversized file is refused there and never reaches
    // Decode.
    const Files::ReadResult read = Files::Read(path, kMaxFileBytes);
    if (read.status != Files::ReadStatus::Ok) {
        // Shifting by 20 turns bytes into whole MiB for the message.
        error = read.status == Files::ReadStatus::TooLarge
                    ? "larger than a replay may be (" + std::to_string(kMaxFileBytes >> 20) + " MiB)"
                    : "cannot be read";
        return std::nullopt;
    }
    return Decode(read.content, error);
}

}  // namespace engine
