// `tilechase --record` and `tilechase replay`: a recorded match, headless or a whole game from
// the splash, plays back to the same end and digest; a replay with one input changed ends
// differently and names the frame; every file that is not a replay of this build is one line
// and exit status 2.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/replay/ReplayFile.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;

/// The digest a result line prints ("...; digest <hex>").
std::string DigestOf(const std::string& out, const std::string& label) {
    // Finding the label first keeps the recorded and the replayed digest apart, since both results
    // are in the same output.
    const std::size_t line = out.find(label + ": ");
    if (line == std::string::npos) return "";
    const std::size_t at = out.find("digest ", line);
    // Skips the 7 characters of "digest " and takes 64 hex digits. Shorter output gives a shorter
    // string, which the length check in ExpectSameEnd catches.
    return at == std::string::npos ? "" : out.substr(at + 7, 64);
}

class ReplayCommandTest : public ::testing::Test {
protected:
    Outcome Run(const std::string& args) const { return testsupport::RunTilechase(args, temp.path()); }
    Outcome Replay(const fs::path& file) const { return Run("replay " + file.string()); }
    // An unreadable file is recorded as a failure and yields an empty replay. ASSERT_TRUE cannot
    // be used here because the function returns a value.
    engine::ReplayFile Load(const fs::path& file) const {
        std::string error;
        std::optional<engine::ReplayFile> r = engine::ReplayFile::Read(file, error);
        EXPECT_TRUE(r) << error;
        return r ? *r : engine::ReplayFile{};
    }
    /// Records the bot's headless arcade match of `seed`.
    fs::path RecordBotMatch(int seed) const {
        // The replay and the data folder both carry the seed, as in bot-5.tcreplay and data-5, so
        // recordings of different seeds in one test do not mix.
        const fs::path file = temp / ("bot-" + std::to_string(seed) + ".tcreplay");
        const Outcome o = Run("--headless --seed " + std::to_string(seed) + " --record " + file.string() +
                              " --data-dir " + (temp / ("data-" + std::to_string(seed))).string());
        EXPECT_EQ(o.status, 0) << o.err;
        return file;
    }
    /// Expects the replay to end as recorded, both digests printed and equal.
    void ExpectSameEnd(const fs::path& file) const {
        const Outcome o = Replay(file);
        EXPECT_EQ(o.status, 0) << o.out << o.err;
        const std::string recorded = DigestOf(o.out, "recorded"), replayed = DigestOf(o.out, "replayed");
        // Without the length check two missing digests, both "", would compare as equal.
        EXPECT_EQ(recorded.size(), 64u) << o.out;
        EXPECT_EQ(recorded, replayed) << o.out;
        // Ties the printed digest to the one stored in the file's header, so the command cannot
        // agree merely with itself.
        EXPECT_EQ(recorded, Load(file).header["digest"].get<std::string>());
    }

    testsupport::TempFolder temp{"replay"};
};

TEST_F(ReplayCommandTest, ABotsHeadlessMatchPlaysBackToTheSameEndFromASmallFile) {
    const fs::path file = RecordBotMatch(5);
    ExpectSameEnd(file);
    const engine::ReplayFile r = Load(file);
    EXPECT_EQ(r.header["kind"], "match");
    EXPECT_EQ(r.header["seed"], 5);
    EXPECT_EQ(r.header["setup"]["mode"], "arcade");
    EXPECT_NE(r.header["report"]["outcome"], "stall");
    // What was fed is the pointer's input, not the bot: a tap, then drags.
    long pointer = 0;
    // Each comparison adds 0 or 1, so this counts the pointer moves over all frames.
    for (const auto& f : r.frames)
        for (const auto& e : f.events) pointer += e.kind == engine::ReplayEvent::Kind::PointerMove;
    EXPECT_GT(pointer, 100);
    const double seconds = r.header["report"]["gameSeconds"].get<double>();
    // The bound grows with the match's game time: a match of 120 s may take up to 30,000 bytes,
    // about 15 KB a minute.
    EXPECT_LT(static_cast<double>(fs::file_size(file)), 250.0 * seconds) << "a few KB a minute";
}

TEST_F(ReplayCommandTest, AWholeGameFromTheSplashRecordedAtFixedFrameTimesPlaysBackToTheSameEnd) {
    const fs::path script = fs::path(TILECHASE_RESOURCES).parent_path() / "tests/app/scripts/replay_arcade.ui";
    const fs::path file = temp / "game.tcreplay";
    const Outcome o = Run("--headless --seed 3 --ui-script " + script.string() + " --record " + file.string() +
                          " --data-dir " + (temp / "game-data").string());
    ASSERT_EQ(o.status, 0) << o.err;
    ExpectSameEnd(file);
    const engine::ReplayFile r = Load(file);
    // A run driven from the splash is stored as "game", where the bot's match above is "match",
    // and its seed is checked in the report.
    EXPECT_EQ(r.header["kind"], "game");
    EXPECT_EQ(r.header["report"]["seed"], 3) << "the run's seed";
    // The header's frame count must agree with the frames actually read back.
    EXPECT_EQ(r.header["frames"], r.frames.size());
}

TEST_F(ReplayCommandTest, AReplayWithOneInputChangedEndsDifferentlyAndSaysWhere) {
    const fs::path file = RecordBotMatch(5);
    engine::ReplayFile r = Load(file);
    // The first drag after the middle of the match starts elsewhere, so it steers another way.
    bool changed = false;
    long at = 0;
    // Both loops test changed, so exactly one event is altered, even when a frame holds several
    // presses.
    for (std::size_t i = r.frames.size() / 2; i < r.frames.size() && !changed; ++i)
        for (auto& e : r.frames[i].events)
            if (e.kind == engine::ReplayEvent::Kind::PointerDown && !changed) {
                e.position.x += 300;
                e.position.y -= 200;
                changed = true;
                // Turns the index into a frame number counted from 1: index 500 is frame 501.
                at = static_cast<long>(i) + 1;
            }
    ASSERT_TRUE(changed);
    const fs::path edited = temp / "edited.tcreplay";
    // The header is written back untouched, so it still holds the digest of the original match for
    // the replay to be compared with.
    ASSERT_TRUE(r.Write(edited));
    const Outcome o = Replay(edited);
    // Status 1 means the replay ran but ended differently; 0 is the same end and 2 a file that
    // cannot be replayed.
    EXPECT_EQ(o.status, 1) << o.out << o.err;
    EXPECT_NE(DigestOf(o.out, "recorded"), DigestOf(o.out, "replayed")) << o.out;
    const std::size_t said = o.err.find("first differs at frame ");
    ASSERT_NE(said, std::string::npos) << o.err;
    // 23 is the length of "first differs at frame "; stol stops at the first character after the
    // number.
    const long frame = std::stol(o.err.substr(said + 23));
    EXPECT_GT(frame, at) << "after the changed input";
    // For a change at frame 501 the reported frame must lie from 502 to 533.
    EXPECT_LE(frame, at + 2 * 16) << "within two checks of it";
}

TEST_F(ReplayCommandTest, FilesThatAreNotReplaysOfThisBuildGetOneLineAndExitStatusTwo) {
    const fs::path good = RecordBotMatch(5);
    const std::string bytes = testsupport::ReadText(good);
    // The stream is a temporary, closed at the end of its statement, so the file is complete
    // before its path is returned. Binary mode keeps the bytes as given.
    auto write = [this](const std::string& name, const std::string& content) {
        const fs::path p = temp / name;
        std::ofstream(p, std::ios::binary) << content;
        return p;
    };
    // Only the version differs from a good recording, so the refusal has to come from that field.
    engine::ReplayFile other = Load(good);
    other.header["version"] = "0.0.1";
    const fs::path otherVersion = temp / "other-version.tcreplay";
    ASSERT_TRUE(other.Write(otherVersion));
    engine::ReplayFile noSetup = Load(good);
    // The bot's arcade setup is turned into a custom one whose difficulty is the value the message
    // must name.
    noSetup.header["setup"]["difficulty"] = 9;
    noSetup.header["setup"]["mode"] = "custom";
    noSetup.header["setup"]["side"] = "runner";
    const fs::path badSetup = temp / "bad-setup.tcreplay";
    ASSERT_TRUE(noSetup.Write(badSetup));
    const fs::path huge = temp / "huge.tcreplay";
    {
        // The inner block closes the stream, so the file has its full size before the replay
        // command opens it.
        std::ofstream out(huge, std::ios::binary);
        out << bytes.substr(0, 30);
        // Seeking past the end and writing one byte makes the file kMaxFileBytes + 11 bytes long
        // without writing that much data. It begins with a real replay's first 30 bytes.
        out.seekp(static_cast<std::streamoff>(engine::ReplayFile::kMaxFileBytes) + 10);
        out << 'x';
    }
    // The files are written while this table is initialised. For "another format" the eight
    // letters and a format byte of 9 replace the first 9 bytes, and the rest stays that of a good
    // replay.
    const struct {
        const char* what;
        fs::path file;
        const char* says;
    } cases[] = {
        {"truncated", write("cut.tcreplay", bytes.substr(0, bytes.size() / 2)), "cut short"},
        {"garbage", write("garbage.tcreplay", std::string(5000, 'G')), "not a Tilechase replay"},
        {"empty", write("empty.tcreplay", ""), "not a Tilechase replay"},
        {"another format", write("format.tcreplay", "TCREPLAY\x09" + bytes.substr(9)), "replay format 9"},
        {"another version of the game", otherVersion, "recorded by Tilechase 0.0.1"},
        {"a setup out of range", badSetup, "difficulty"},
        {"huge", huge, "larger than a replay may be"},
        {"missing", temp / "missing.tcreplay", "cannot be read"},
        {"a folder", temp.path(), "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Replay(c.file);
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        // The first newline must also be the last character, which rules out a second line.
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST_F(ReplayCommandTest, SimulateWritesTheReplayOfAMatchBySeedAndItPlaysBack) {
    const fs::path dir = temp / "all";
    // Two matches from seed 21 use seeds 21 and 22. Files are named by seed, so each can be found
    // whichever of the two jobs played it.
    const Outcome o = Run("simulate --custom --side neighbor --matches 2 --seed 21 --jobs 2 --record " + dir.string());
    ASSERT_EQ(o.status, 0) << o.err;
    for (int seed : {21, 22}) {
        const fs::path file = dir / ("match-seed-" + std::to_string(seed) + ".tcreplay");
        ASSERT_TRUE(fs::exists(file)) << file;
        ExpectSameEnd(file);
        EXPECT_EQ(Load(file).header["setup"]["side"], "neighbor");
    }
    // Only stalls and oddities with --record-stalls: these matches had none.
    const fs::path stalls = temp / "stalls";
    // This run leaves out --custom and --side, so it plays the default setup on the same seeds.
    ASSERT_EQ(Run("simulate --matches 2 --seed 21 --record-stalls " + stalls.string()).status, 0);
    // The folder is created even when there is nothing to put in it.
    EXPECT_TRUE(fs::is_directory(stalls));
    EXPECT_TRUE(fs::is_empty(stalls));
}

}  // namespace
