// What a start needs before it writes anything, as a player meets it: a data folder that is
// not in use by another running copy, an absolute place for it, and the arena's resources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files/FolderLock.h"
#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;

// Checks what the game does at the very start, before it writes: it claims the data folder, finds
// an absolute place for it and reads the resources. Each test prepares a folder on disk, runs the
// binary through the fixture's Run, and then looks at the status, the standard error and the files
// left behind. Refusals share one form, status 2 with a single line naming the cause, which
// OneLine checks. Tests that break resources work on a copy, so the packaged ones stay as they
// are.
constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";

// True when the first line end is also the last character: "a\n" passes, while "a\nb\n" and "a" do
// not. The test for empty text is needed because size() - 1 would wrap around to the value of
// npos, and empty text would then count as one line.
bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

class StartClaimTest : public ::testing::Test {
protected:
    Outcome Run(const std::string& args, const std::string& env = kNoDisplay) const {
        return testsupport::RunTilechase(args, dir, env);
    }
    /// A copy of the packaged resources to break.
    fs::path CopyOfResources() const {
        // Clears the earlier copy first, so every call hands out a complete set again, whatever
        // the last case removed or edited.
        const fs::path copy = dir / "resources";
        fs::remove_all(copy);
        fs::copy(TILECHASE_RESOURCES, copy, fs::copy_options::recursive);
        return copy;
    }

    testsupport::TempFolder temp{"claim"};
    // Taken from temp, and data from dir, so the three must keep this order of declaration.
    const fs::path dir = temp.path();
    const fs::path data = dir / "data";
};

TEST_F(StartClaimTest, ASecondCopyOnAFolderInUseSaysWhichAndStopsWithStatusTwo) {
    fs::create_directories(data);
    // The test process itself plays the running copy, which is why the message is expected to
    // carry its own process id. The optional lets the lock be given up in the middle of the test.
    std::optional<engine::FolderLock> running = engine::FolderLock::Acquire(data / "Tilechase.lock");
    ASSERT_EQ(running->state(), engine::FolderLock::State::Held);
    const std::string folder = " --data-dir " + data.string();
    struct Case {
        const char* name;
        std::string args;
        std::string env;
    } const starts[] = {
        {"headless start", "--headless --frames 1" + folder, kNoDisplay},
        {"window start", "--frames 1" + folder, "env -u WAYLAND_DISPLAY DISPLAY=:4242"},
        {"simulation on the folder", "simulate --matches 1" + folder, kNoDisplay},
    };
    for (const Case& c : starts) {
        SCOPED_TRACE(c.name);
        const Outcome o = Run(c.args, c.env);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(OneLine(o.err)) << o.err;
        EXPECT_NE(o.err.find("the data folder " + data.string() + " is in use"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << o.err;
        // A refused start must not leave even a log behind, since the folder belongs to the copy
        // that holds the lock.
        EXPECT_FALSE(fs::exists(data / "SavedGame.json"));
        EXPECT_FALSE(fs::exists(data / "Player.log"));
    }
    // Commands that never write the save run beside it.
    EXPECT_EQ(Run("arena --seed 3" + folder).status, 0);
    EXPECT_EQ(Run("--help" + folder).status, 0);

    // Destroys the lock object. The same start that was refused above must now succeed and write
    // its save, which shows that the lock alone was in the way.
    running.reset();
    const Outcome o = Run("--headless --frames 1" + folder);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(data / "SavedGame.json"));
}

TEST_F(StartClaimTest, WithoutAnyAbsoluteHomeTheStartRefusesClearly) {
    // The game runs below under another account. Without write access to this folder it could
    // create nothing there, and the checks that no folder appeared would pass for the wrong
    // reason.
    fs::permissions(dir, fs::perms::all);
    // An account the user database does not know, no HOME and a relative XDG_DATA_HOME.
    const std::string env = std::string(kNoDisplay) + " -u HOME XDG_DATA_HOME=relative setpriv --reuid=" +
                            std::to_string(testsupport::kNoSuchAccount) +
                            " --regid=" + std::to_string(testsupport::kNoSuchAccount) + " --clear-groups";
    // The cd makes dir the working folder, so a relative data path taken at its word would show up
    // as dir/relative, where the test looks for it.
    const Outcome o = Run("--headless --frames 1", "cd " + dir.string() + " && " + env);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(OneLine(o.err)) << o.err;
    EXPECT_NE(o.err.find("no data folder"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("--data-dir"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir / "relative"));
    EXPECT_FALSE(fs::exists(dir / ".local"));
}

TEST_F(StartClaimTest, ARelativeXdgDataHomeIsIgnoredForTheHomeFolder) {
    const fs::path home = dir / "home";
    fs::create_directories(home);
    const std::string env = "cd " + dir.string() + " && " + kNoDisplay +
                            " XDG_DATA_HOME=relative HOME=" + home.string();
    const Outcome o = Run("--headless --frames 1", env);
    ASSERT_EQ(o.status, 0) << o.err;
    // The default under HOME when XDG_DATA_HOME is not usable: the XDG rules ask for an absolute
    // path and have a relative one ignored.
    EXPECT_TRUE(fs::exists(home / ".local/share/TovaniInteractive/Tilechase/SavedGame.json"));
    EXPECT_FALSE(fs::exists(dir / "relative"));
}

TEST_F(StartClaimTest, AMissingRequiredResourceIsNamedInOneLineAndStopsWithStatusTwo) {
    struct Case {
        const char* removed;
        const char* named;
    } const cases[] = {
        {"Pieces/Tile.json", "Pieces/Tile (tileSize of Game/GridManager)"},
        {"Pieces/Gate.json", "Pieces/Gate (gate of Game/GridManager)"},
        {"AIRunners", "character folder AIRunners"},
        {"PlayerNeighbor", "character folder PlayerNeighbor"},
        {"Game/PhysicsLayers.json", "Game/PhysicsLayers"},
        {"Game/GridManager.json", "Game/GridManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // A new copy for each case, so exactly one resource is missing at a time and the message
        // can name only that one.
        const fs::path resources = CopyOfResources();
        fs::remove_all(resources / c.removed);
        const std::string common = " --resources " + resources.string() + " --data-dir " + data.string();
        // Four ways into the game that need the resources, so the six cases make 24 runs. All must
        // refuse alike, with nothing on standard output that a reading tool could take for a
        // result.
        for (const std::string& command :
             {"arena" + common, "arena --arcade" + common, "--headless --frames 1" + common,
              "simulate --matches 2 --seed 19354" + common}) {
            SCOPED_TRACE(command);
            const Outcome o = Run(command);
            EXPECT_EQ(o.status, 2);
            EXPECT_TRUE(OneLine(o.err)) << o.err;
            EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
            EXPECT_NE(o.err.find(resources.string()), std::string::npos) << o.err;
            EXPECT_EQ(o.out, "");
        }
    }
}

TEST_F(StartClaimTest, MissingSettingsObjectsStillFallBackToTheirDefaults) {
    const fs::path resources = CopyOfResources();
    // Unlike the resources in the test above, these have defaults in the game, so a start without
    // the whole folder must still succeed.
    fs::remove_all(resources / "TovaniInteractive");
    const std::string common = " --resources " + resources.string() + " --data-dir " + data.string();
    const Outcome start = Run("--headless --frames 1" + common);
    EXPECT_EQ(start.status, 0) << start.err;
    EXPECT_EQ(Run("arena" + common).status, 0);
}

TEST_F(StartClaimTest, AbsurdAuthoredNumbersAreRefusedAndTheArenaStillComes) {
    const fs::path resources = CopyOfResources();
    // Reads the file, hands each component to change by reference and writes the file back. The
    // stream is a temporary that closes at the end of its statement, so the new text is complete
    // before the game reads it.
    auto edit = [&](const char* file, auto change) {
        engine::Json j = engine::Json::parse(testsupport::ReadText(resources / file));
        for (auto& component : j["components"]) change(component);
        std::ofstream(resources / file) << j.dump(2);
    };
    edit("AIRunners/RunnerA.json", [](engine::Json& c) {
        if (c["type"] == "NavMeshAgent") c["radius"] = 1000000;
    });
    edit("Pieces/Tile.json", [](engine::Json& c) {
        // Both components get the bad size because each must bring a warning of its own. Only the
        // first number, 1e9, is out of proportion.
        if (c["type"] == "Renderer" || c["type"] == "NavMeshSource") c["size"] = {1e9, 0.2, 1};
    });
    const Outcome o = Run("arena --arcade --seed 5 --resources " + resources.string() + " --data-dir " + data.string());
    ASSERT_EQ(o.status, 0) << o.err;
    // The warnings go to standard error, so standard output must still parse as one JSON object.
    EXPECT_TRUE(engine::Json::parse(o.out, nullptr, false).is_object());
    for (const std::string& warning :
         {"resource " + (resources / "AIRunners/RunnerA.json").string() + ", NavMeshAgent: \"radius\" = 1000000",
          "resource " + (resources / "Pieces/Tile.json").string() + ", Renderer: \"size\"",
          "resource " + (resources / "Pieces/Tile.json").string() + ", NavMeshSource: \"size\""})
        EXPECT_NE(o.err.find(warning), std::string::npos) << warning << "\n" << o.err;
}

}  // namespace
