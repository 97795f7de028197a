// The tilechase binary started as a player or a script would: headless start, bad arguments,
// help.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/LMF_SaveSystem.h"
#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::ReadText;

// Each test starts with an empty folder, while runs inside one test share the data folder. The
// tests that start the game twice rely on this to find the save of the first start.
class HeadlessStartTest : public ::testing::Test {
protected:
    /// Runs the binary with `args` (already shell-quoted where needed) and `env` in front.
    Outcome Run(const std::string& args, const std::string& env = "env -u DISPLAY -u WAYLAND_DISPLAY") const {
        // The default env removes both display variables, so the result does not depend on the
        // desktop the tests are run from.
        return testsupport::RunTilechase(args, dir, env);
    }
    std::string Headless(int frames) const {
        return "--headless --data-dir " + data.string() + " --frames " + std::to_string(frames) + " --seed 7";
    }

    testsupport::TempFolder temp{"app"};
    // The order of these three members matters: data is built from dir, and dir from temp.
    const fs::path dir = temp.path();
    const fs::path data = dir / "data";
};

TEST_F(HeadlessStartTest, StartsWithoutAWindowNeverLoadFFmpegOrTheSoundMixer) {
    // The loader lists every library it opens (LD_DEBUG=libs); the sound library is the witness
    // that the list is there at all.
    for (const std::string& args : {std::string("--help"), Headless(5)}) {
        SCOPED_TRACE(args);
        // This env replaces the default one, so the display variables are removed again here. The
        // loader writes its list to stderr, which is why the checks below search o.err.
        const Outcome o = Run(args, "env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs");
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.err.find("libsndfile.so"), std::string::npos);
        for (const char* library :
             {"libavformat.so", "libavcodec.so", "libavutil.so", "libswscale.so", "libSDL2_mixer", "libmodplug"})
            EXPECT_EQ(o.err.find(library), std::string::npos) << library;
    }
}

TEST_F(HeadlessStartTest, StartCreatesTheSaveFileAndThePlayerLog) {
    const Outcome first = Run(Headless(5));
    ASSERT_EQ(first.status, 0) << first.err;
    // Parsed without exceptions, so a missing or broken save fails the is_object check instead of
    // throwing.
    const engine::OrderedJson save = engine::OrderedJson::parse(ReadText(data / "SavedGame.json"), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["Level"], 1);
    // A 256-bit hash written in hexadecimal has 64 characters; only the length is checked here.
    EXPECT_EQ(save["hashOfSaveData"].get<std::string>().size(), 64u);
    const std::string log = ReadText(data / "Player.log");
    EXPECT_NE(log.find("Game initialised"), std::string::npos) << log;
    EXPECT_NE(log.find("Headless start finished after 5 frames"), std::string::npos) << log;
    EXPECT_NE(first.err.find("Headless start finished after 5 frames"), std::string::npos) << "log goes to stderr too";
    EXPECT_EQ(first.out, "");

    // The next start loads the same file without a reset.
    const std::string written = ReadText(data / "SavedGame.json");
    // The file is compared as text, so a changed value, a new hash or a different member order
    // after the second start would all fail.
    const Outcome second = Run(Headless(1));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(ReadText(data / "SavedGame.json"), written);
    EXPECT_EQ(second.err.find(LMF_SaveSystem::kTamperWarning), std::string::npos);
}

TEST_F(HeadlessStartTest, AnEditedSaveIsResetWithTheWarningInThePlayerLog) {
    // Zero frames are enough: the save is already written during start-up.
    ASSERT_EQ(Run(Headless(0)).status, 0);
    engine::OrderedJson save = engine::OrderedJson::parse(ReadText(data / "SavedGame.json"));
    // Only Coins is changed and hashOfSaveData keeps its old value, so the two no longer agree.
    // OrderedJson keeps the members in their order.
    save["Coins"] = 1000000;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the next start reads it.
    std::ofstream(data / "SavedGame.json") << save.dump(4);

    ASSERT_EQ(Run(Headless(0)).status, 0);
    EXPECT_NE(ReadText(data / "Player.log").find(LMF_SaveSystem::kTamperWarning), std::string::npos);
    // The save on disk has to be reset as well, not just the values in memory.
    EXPECT_EQ(engine::OrderedJson::parse(ReadText(data / "SavedGame.json"))["Coins"], 0);
}

TEST_F(HeadlessStartTest, ADisplayThatCannotBeOpenedFallsBackToHeadless) {
    // Runs without --headless and with a display number expected not to exist, so the game tries
    // to open a window and fails. It must still honour --frames and end with status 0.
    const Outcome o = Run("--data-dir " + data.string() + " --frames 1", "env -u WAYLAND_DISPLAY DISPLAY=:4242");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("no window could be opened; running headless"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("Headless start finished after 1 frames"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::exists(data / "SavedGame.json"));
}

TEST_F(HeadlessStartTest, ABadArgumentGetsOneLineNamingTheFlagAndStatusTwo) {
    // A regular file where a folder is wanted. The cases use it both as the data folder itself and
    // as the parent of one, where no folder can be created.
    std::ofstream(dir / "plain-file") << "x";
    struct Case {
        std::string args;
        // A part of the message, not all of it: the first case for a number flag spells out the
        // range, later ones only the beginning.
        std::string mentions;
    } const cases[] = {
        {"--frames abc", "--frames: expects a whole number from 0 to 100000000"},
        {"--frames -1", "--frames: expects a whole number"},
        {"--frames 1.5", "--frames: expects a whole number"},
        {"--frames 100000001", "--frames: expects a whole number"},
        {"--frames", "--frames"},
        {"--seed minus", "--seed: expects a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed: expects a whole number"},
        {"--resources " + (dir / "missing").string(), "--resources: expects an existing folder"},
        {"--data-dir " + (dir / "plain-file").string(), "--data-dir: needs a folder"},
        {"--data-dir " + (dir / "plain-file" / "below").string(), "--data-dir: needs a folder"},
        {"--backend http://backend.example.com", "--backend: expects an https address, or http to this machine"},
        {"--backend ftp://127.0.0.1", "--backend: expects an https address"},
        {"--backend 127.0.0.1:8080", "--backend: expects an https address"},
        {"--region-url http://10.0.0.1/getconfig/pubvendors", "--region-url: expects an https address"},
        {"--bogus", "--bogus"},
        {"surplus", "surplus"},
    };
    // The limits are tried one step outside: 100000001 frames, and seed 18446744073709551616,
    // which is 2 to the 64th and must be refused rather than wrap round to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = Run("--headless " + c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
        // The first newline must also be the last character. For empty output both sides would be
        // npos and agree, so it is the check on mentions that catches a missing message.
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "not one line: " << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST_F(HeadlessStartTest, HelpDocumentsEveryFlag) {
    const Outcome o = Run("--help");
    EXPECT_EQ(o.status, 0);
    // The list is kept by hand, so a new flag is only covered once it is added here.
    for (const char* flag : {"--headless", "--data-dir", "--frames", "--seed", "--resources", "--backend",
                             "--region-url", "--help", "--ad-fill", "--ad-latency", "--ad-auto-close"})
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

}  // namespace
