// The game driven from outside by UI scripts, as the CI and a tester run it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::ReadText;

// Runs the game without a display under small UI scripts and checks how a script's end, failure or
// refusal shows outside. Script writes the steps to a file, Run starts the binary with it, and the
// tests read the status, both output streams and the data folder. A script that passes ends with
// status 0, and one that fails or is refused ends with 1. Most tests name the data folder on the
// command line; one leaves it out to show that the player's own stays untouched.
class UiScriptStartTest : public ::testing::Test {
protected:
    Outcome Run(const std::string& args, const std::string& env = "env -u DISPLAY -u WAYLAND_DISPLAY") const {
        return testsupport::RunTilechase(args, dir, env);
    }
    fs::path Script(const std::string& text) const {
        // The name is the same each time, so a second call in one test replaces the first script.
        // The expected messages quote this name with the number of the line.
        const fs::path p = dir / "steps.ui";
        std::ofstream(p) << text;
        return p;
    }
    testsupport::TempFolder temp{"uiscript"};
    const fs::path dir = temp.path();
    const fs::path data = dir / "data";
};

// The whole round: splash, menu, an arcade match played by the bot to its end dialogue, back to
// the menu, a custom match from the setup panel, the settings overlay saving a volume.
TEST_F(UiScriptStartTest, TheRoundTripPassesAndLeavesItsMarksInTheSave) {
    const fs::path script = fs::path(TILECHASE_RESOURCES).parent_path() / "tests/app/scripts/round_trip.ui";
    const Outcome run = Run("--headless --ui-script " + script.string() + " --data-dir " + data.string() + " --seed 2");
    ASSERT_EQ(run.status, 0) << run.err;
    // Parsing returns a discarded value on bad text instead of throwing, and the is_object check
    // then ends the test before any field is read.
    const engine::OrderedJson save = engine::OrderedJson::parse(ReadText(data / "SavedGame.json"), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_DOUBLE_EQ(save["MusicVolume"].get<double>(), 0.25) << "the settings overlay saved the volume";
    EXPECT_DOUBLE_EQ(save["SFXVolume"].get<double>(), 1.0);
    EXPECT_GT(save["Coins"].get<int>(), 0) << "the arcade match paid its reward";
    const std::string log = ReadText(data / "Player.log");
    EXPECT_NE(log.find("UI script " + script.string() + " passed"), std::string::npos);
}

TEST_F(UiScriptStartTest, AFailedStepEndsTheRunWithStatusOneNamingItsLine) {
    const fs::path script = Script("wait 4\nexpect MainMenu/PlayButton\npress NoSuchButton\npress PlayButton\n");
    const Outcome run = Run("--headless --ui-script " + script.string() + " --data-dir " + data.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("steps.ui:3: press NoSuchButton: no visible widget to press; visible: "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("MainMenu/PlayButton \"PLAY\""), std::string::npos) << "lists what could be pressed";
}

TEST_F(UiScriptStartTest, ABadLineIsRefusedBeforeTheGameStarts) {
    const fs::path script = Script("wait 1\nfly away\n");
    const Outcome run = Run("--headless --ui-script " + script.string() + " --data-dir " + data.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("steps.ui:2: unknown step \"fly\""), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(data / "SavedGame.json")) << "nothing ran";
}

TEST_F(UiScriptStartTest, ARefusedScriptWritesNothingInTheDataFolderAndAFifoIsNeverWaitedOn) {
    struct Case {
        const char* name;
        fs::path script;
        const char* said;
    };
    // A FIFO with no writer, so a plain open for reading would block for good.
    const fs::path fifo = dir / "steps.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const Case cases[] = {
        {"bad line", Script("wait 1\nfly away\n"), "steps.ui:2: unknown step \"fly\""},
        {"FIFO", fifo, "steps.fifo is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a data folder, so files left by one case cannot be blamed on
        // the next.
        fs::remove_all(data);
        // Opening a FIFO waits for a writer unless told not to; the time-out turns a hang into
        // a failure (status 124) instead of a stuck suite.
        const Outcome run = Run("--headless --ui-script " + c.script.string() + " --data-dir " + data.string(),
                                "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Either state is accepted: a folder that was never made, or one that was made but holds
        // nothing.
        EXPECT_TRUE(!fs::exists(data) || fs::is_empty(data)) << "no Player.log, no lock, no save";
    }
}

TEST_F(UiScriptStartTest, WithoutADataFolderTheScriptNeverTouchesThePlayers) {
    const fs::path home = dir / "xdg";
    // The folder must exist before the check at the end, because is_empty throws on a path that is
    // not there.
    fs::create_directories(home);
    // Pressing ResetButton makes the script act on the player's progress, so a run that had picked
    // the wrong folder would be likely to leave a trace in it.
    const fs::path script = Script("wait 4\npress ResetButton\nexpect MainMenu/PlayButton\n");
    const Outcome run = Run("--headless --ui-script " + script.string(),
                            "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home.string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_empty(home)) << "the player's data folder stays untouched";
}

TEST_F(UiScriptStartTest, TheScriptsEndEndsTheRunWhateverFramesSay) {
    // Six seconds are far more than ten frames of ordinary length, so the menu can only be reached
    // if the script, not --frames, decides when the run ends.
    const fs::path script = Script("wait 6\nexpect MainMenu/PlayButton\n");
    const Outcome run = Run("--headless --frames 10 --ui-script " + script.string() + " --data-dir " + data.string());
    EXPECT_EQ(run.status, 0) << run.err;
}

// Headless frames run as fast as they can, but not past the start-up requests: while one is on
// its way a frame lasts up to its real length, so the ad layer has started long before the menu
// (half a second of frames would otherwise pass in a millisecond, before any answer).
TEST_F(UiScriptStartTest, AScriptedRunWaitsForTheStartUpAnswers) {
    testsupport::LoopbackServer server;
    // The answers are set before the game starts, since it asks for them while starting up.
    server.Set("/lmf/fetchproject.php", {200, R"({"ShowAds": true, "EnableLog": true})"});
    server.Set("/lmf/fetchadplacements.php", {200, R"({"Data": []})"});
    server.Set("/getconfig/pubvendors", {200, R"({"is_request_in_eea_or_unknown": false})"});
    // Much shorter than the waits in the other scripts, so the requests have to be made and
    // answered early in the run.
    const fs::path script = Script("wait 0.5\n");
    const Outcome run = Run("--headless --ui-script " + script.string() + " --data-dir " + data.string() +
                            " --backend " + server.base() + " --region-url " + server.base() + "/getconfig/pubvendors");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> asked;
    for (const auto& seen : server.seen()) asked.push_back(seen.method + " " + seen.path);
    // Looks each route up in the list instead of comparing whole lists, so neither the order of
    // the requests nor further ones matter.
    for (const char* route :
         {"POST /lmf/fetchproject.php", "POST /lmf/fetchadplacements.php", "GET /getconfig/pubvendors"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), route), asked.end()) << route << " asked within the run";
    EXPECT_NE(run.err.find("Coinweave: Initializing Mediation!"), std::string::npos) << run.err;
}

TEST_F(UiScriptStartTest, DumpListsTheVisibleWidgetsAsJsonLines) {
    const fs::path script = Script("wait 4.5\ndump\n");
    const Outcome run = Run("--headless --ui-script " + script.string() + " --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.err;
    bool play = false;
    std::size_t begin = 0;
    while (begin < run.out.size()) {
        const std::size_t end = run.out.find('\n', begin);
        // Standard output is cut at its line ends and each piece must be a JSON object, so an
        // empty or stray line fails. For "{}\n{}\n" the pieces start at 0 and 3. If the last line
        // has no line end, substr stops at the end of the text.
        const engine::Json line = engine::Json::parse(run.out.substr(begin, end - begin), nullptr, false);
        ASSERT_TRUE(line.is_object()) << run.out.substr(begin, end - begin);
        if (line["path"] == "MainMenu/PlayButton" && line["type"] == "Button") {
            // Set only by the line of the play button, so play stays false when the dump does not
            // list it. The rect must have four numbers, but their values are left open.
            play = line["text"] == "PLAY" && line["interactable"] == true && line["rect"].size() == 4;
        }
        // Steps over the line end, or moves to the end of the text when there is none, which is
        // what ends the loop.
        begin = end == std::string::npos ? run.out.size() : end + 1;
    }
    EXPECT_TRUE(play) << run.out;
}

}  // namespace
