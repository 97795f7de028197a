// The replay file: what is written reads back as it was, small; and every file that is not a
// replay this build can read is refused with one line saying why, never read past its end.

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <string>

#include "platform/replay/ReplayFile.h"
#include "support/TempFolder.h"

namespace {

using engine::ReplayEvent;
using engine::ReplayFile;
using engine::ReplayFrame;

// Fills in only what a pointer event needs; the other fields keep their defaults.
ReplayEvent Pointer(ReplayEvent::Kind kind, float x, float y, std::int64_t id = -1) {
    ReplayEvent e;
    e.kind = kind;
    e.position = {x, y};
    e.pointerId = id;
    return e;
}

/// A minute at 60 frames a second: a tap, then a drag that moves every frame, two keys, a
/// resize and a pause.
ReplayFile Minute() {
    ReplayFile r;
    r.header = {{"game", "Tilechase"}, {"seed", 7}};
    // Frames differ on purpose: frame 3301 lasts half a second after the pause, and every
    // sixteenth carries a check value, so a field lost in the round trip shows up in some frame.
    for (int i = 0; i < 3600; ++i) {
        ReplayFrame f;
        f.seconds = 1.0f / 60.0f;
        if (i == 0) f.events.push_back({ReplayEvent::Kind::ScreenSize, {}, 0, 0, 1280, 720});
        if (i == 10) f.events.push_back(Pointer(ReplayEvent::Kind::PointerDown, 640, 360));
        if (i > 10 && i < 3000) f.events.push_back(Pointer(ReplayEvent::Kind::PointerMove, 640 + i % 50, 360 - i % 30));
        if (i == 3000) f.events.push_back(Pointer(ReplayEvent::Kind::PointerUp, 600, 300, 5));
        if (i == 3100) f.events.push_back({ReplayEvent::Kind::KeyDown, {}, 0, 3, 0, 0});
        if (i == 3200) f.events.push_back({ReplayEvent::Kind::KeyUp, {}, 0, 3, 0, 0});
        if (i == 3300) f.events.push_back({ReplayEvent::Kind::Pause, {}, 0, 0, 0, 0});
        if (i == 3301) f.seconds = 0.5f;
        if (i % 16 == 0) f.check = 0x9e3779b9u * static_cast<std::uint32_t>(i);
        r.frames.push_back(f);
    }
    return r;
}

// Lowest byte first, whatever the machine's own byte order: Word(2) is the bytes 02 00 00 00. The
// damaged files below are put together with it.
std::string Word(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

TEST(ReplayFile, AMinuteOfPlayReadsBackFrameForFrameInAFewKilobytes) {
    const ReplayFile written = Minute();
    const std::string bytes = written.Encode();
    EXPECT_LT(bytes.size(), 8000u) << "a minute's stream is compressed";
    std::string error;
    const std::optional<ReplayFile> read = ReplayFile::Decode(bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->header, written.header);
    ASSERT_EQ(read->frames.size(), written.frames.size());
    for (std::size_t i = 0; i < written.frames.size(); ++i)
        ASSERT_EQ(read->frames[i], written.frames[i]) << "frame " << i;
}

// The cases follow the file's layout: eight bytes of "TCREPLAY", a version word, the header's
// length, the header text, then the stream's unpacked size, its packed size and the packed bytes.
// So substr(12) keeps everything after the version and substr(16) everything after the header's
// length, while a cut at 20 falls four bytes into the header text.
TEST(ReplayFile, FilesThatAreNotReplaysOfThisFormatAreRefusedWithTheirReason) {
    const std::string good = Minute().Encode();
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"an empty file", "", "not a Tilechase replay"},
        {"garbage", std::string(200, '\x7f'), "not a Tilechase replay"},
        {"another format version", "TCREPLAY" + Word(2) + good.substr(12), "replay format 2"},
        {"cut in its header", good.substr(0, 20), "cut short"},
        {"cut in its frame stream", good.substr(0, good.size() - 10), "cut short"},
        {"bytes after its end", good + "xyz", "bytes after"},
        {"a header said to be huge", "TCREPLAY" + Word(1) + Word(0xfffffff0u) + good.substr(16),
         "more than a replay's header"},
        {"a stream said to be huge", "TCREPLAY" + Word(1) + Word(2) + "{}" + Word(0xfffffff0u) + Word(4) + "abcd",
         "more than a replay may hold"},
        {"a stream that is not zlib", "TCREPLAY" + Word(1) + Word(2) + "{}" + Word(100) + Word(4) + "abcd", "damaged"},
        {"a header that is not JSON", "TCREPLAY" + Word(1) + Word(3) + "{x}" + Word(0) + Word(0), "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReplayFile::Decode(c.bytes, error));
        // Matching the reason matters as much as the refusal, since a file could otherwise be
        // turned down by a different check than the one its row is about.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

/// A file whose frame stream holds one frame with `events` (raw, before packing).
std::string OneFrame(const ReplayFrame& frame) {
    ReplayFile r;
    r.header = engine::OrderedJson::object();
    r.frames.push_back(frame);
    return r.Encode();
}

TEST(ReplayFile, FramesThisBuildCannotFeedBackAreRefused) {
    ReplayFrame nan;
    // This bit pattern is a quiet NaN; 0x7f800000 further down is positive infinity.
    nan.seconds = std::bit_cast<float>(0x7fc00000u);
    ReplayFrame slow;
    slow.seconds = 11.0f;
    ReplayFrame kind;
    // Count comes from the enum itself and is used here as a kind that no real event has.
    kind.events.push_back({ReplayEvent::Kind::Count, {}, 0, 0, 0, 0});
    ReplayFrame nowhere;
    nowhere.events.push_back(Pointer(ReplayEvent::Kind::PointerMove, std::bit_cast<float>(0x7f800000u), 0));
    ReplayFrame tiny;
    // The height is valid, so the width of 0 alone must cause the refusal.
    tiny.events.push_back({ReplayEvent::Kind::ScreenSize, {}, 0, 0, 0, 720});
    const struct {
        const char* what;
        ReplayFrame frame;
        const char* says;
    } cases[] = {
        {"a frame time that is not a number", nan, "no valid frame time"},
        {"a frame of more than ten seconds", slow, "no valid frame time"},
        {"an input change of no known kind", kind, "unknown kind"},
        {"a pointer at infinity", nowhere, "not a number"},
        {"a screen of no width", tiny, "screen size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReplayFile::Decode(OneFrame(c.frame), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ReplayFile, EveryCutOfAGoodFileIsRefusedAndNoneIsReadPastItsEnd) {
    ReplayFile r = Minute();
    // The loop decodes once for every byte of the file, so the replay is shortened. 200 frames
    // still hold the screen size, the pointer press and part of the drag.
    r.frames.resize(200);
    const std::string good = r.Encode();
    // Stops one short of the full size, because the complete file is valid and would be accepted.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string error;
        // Copied to a buffer of its own size, so a read past the end shows under the sanitizers.
        const std::string cut = good.substr(0, n);
        ASSERT_FALSE(ReplayFile::Decode(cut, error)) << "cut at " << n;
        ASSERT_FALSE(error.empty());
    }
}

TEST(ReplayFile, AFileLargerThanAReplayMayBeIsRefusedBeforeItIsRead) {
    testsupport::TempFolder temp{"replay-file"};
    const auto path = temp / "huge.tcreplay";
    {
        // The inner block closes the stream, so the file has its full size on disk before it is
        // read.
        std::ofstream out(path, std::ios::binary);
        out << "TCREPLAY";
        // Seeking past the end and writing one byte gives a file of kMaxFileBytes + 2 bytes
        // without writing the gap between.
        out.seekp(static_cast<std::streamoff>(ReplayFile::kMaxFileBytes) + 1);
        out << 'x';
    }
    std::string error;
    EXPECT_FALSE(ReplayFile::Read(path, error));
    EXPECT_NE(error.find("larger than a replay may be"), std::string::npos) << error;
    // The same string is passed again, so this failure has to put its own reason there.
    EXPECT_FALSE(ReplayFile::Read(temp / "missing.tcreplay", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
