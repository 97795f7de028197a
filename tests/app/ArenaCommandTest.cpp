// `tilechase arena` as scripts use it: one JSON object on stdout, with a stable set of members.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class ArenaCommand : public ::testing::Test {
protected:
    /// Runs `tilechase arena <args>` with its own data folder and parses stdout.
    engine::Json Arena(const std::string& args) {
        // The outcome stays in last so that a test can still look at stderr after it has the
        // parsed JSON. Another call overwrites it.
        last = testsupport::RunTilechase("arena " + args + " --data-dir " + (dir / "data").string(), dir);
        EXPECT_EQ(last.status, 0) << last.err;
        // The false turns parse exceptions off. Broken output becomes a discarded value, which is
        // not an object, so the check below fails and shows the raw text instead of the test
        // ending in an exception.
        engine::Json j = engine::Json::parse(last.out, nullptr, false);
        EXPECT_TRUE(j.is_object()) << last.out;
        return j;
    }

    testsupport::TempFolder temp{"arena"};
    // Initialised from temp, which therefore has to be declared first.
    const fs::path dir = temp.path();
    testsupport::Outcome last;
};

TEST_F(ArenaCommand, LayoutPrintsEveryPieceAndTheLists) {
    const engine::Json j = Arena("--grid 12x14 --player-count 4 --seed 7");
    for (const char* member :
         {"grid", "playerCount", "safezoneGap", "tileCounter", "levelTiles", "score", "enemyPosition", "pieces",
          "tiles", "safezones", "doors", "poles", "randomPoints", "escapePoints"})
        EXPECT_TRUE(j.contains(member)) << member;
    EXPECT_EQ(j["grid"], engine::Json::array({12, 14}));
    EXPECT_EQ(j["playerCount"], 4);
    // The border takes one cell on each side, so a 12x14 grid leaves 10 by 12, or 120, inner
    // cells.
    EXPECT_EQ(j["tileCounter"], 10 * 12);
    EXPECT_EQ(j["score"], j["levelTiles"]);
    EXPECT_EQ(j["tiles"].size(), j["levelTiles"].get<std::size_t>());

    // Counts pieces by kind. Reading a kind that never appeared gives 0, so a missing kind shows
    // up as a wrong number below.
    std::map<std::string, int> kinds;
    for (const auto& p : j["pieces"]) {
        ++kinds[p["kind"].get<std::string>()];
        EXPECT_TRUE(p["name"].is_string());
        EXPECT_TRUE(p["column"].is_number_integer());
        EXPECT_TRUE(p["row"].is_number_integer());
        EXPECT_EQ(p["position"].size(), 3u);
        EXPECT_TRUE(p["rotationY"].is_number());
    }
    // Tiles, safe zones and holes together fill the 120 inner cells; how they divide is left to
    // the seed.
    EXPECT_EQ(kinds["tile"] + kinds["safezone"] + kinds["hole"], 120);
    // The border of a 12x14 grid: 24 + 28 counts the four corners twice, hence the 4 taken off,
    // which leaves 48. With 4 corners and 12 gates, 32 walls remain.
    EXPECT_EQ(kinds["wall"] + kinds["corner"] + kinds["gate"], 2 * 12 + 2 * 14 - 4);
    EXPECT_EQ(kinds["corner"], 4);
    for (const char* k : {"gate", "exit", "escapePoint"}) EXPECT_EQ(kinds[k], 12) << k;
    EXPECT_EQ(j["doors"].size(), 12u);
    EXPECT_EQ(j["poles"].size(), 12u);
    EXPECT_EQ(j["escapePoints"].size(), 12u);
    EXPECT_EQ(j["safezones"].size(), static_cast<std::size_t>(kinds["safezone"]));
    EXPECT_TRUE(last.err.empty() || last.err.find("error") == std::string::npos) << last.err;
}

TEST_F(ArenaCommand, TheSameSeedPrintsTheSameArena) {
    const engine::Json a = Arena("--grid 10x10 --player-count 3 --seed 11");
    const engine::Json b = Arena("--grid 10x10 --player-count 3 --seed 11");
    // Only the seed differs here. Without this run, a command that ignored --seed would still pass
    // the comparison of the first two.
    const engine::Json c = Arena("--grid 10x10 --player-count 3 --seed 12");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ArenaCommand, MatchFormsAddTheSetupAndTheCharacters) {
    struct Case {
        const char* args;
        const char* side;
        int characters;
    };
    // The character total is not the --runners value: 3 runners give 4 characters on the neighbor
    // side, and 2 give 4 on the runner side.
    const Case cases[] = {
        {"--custom --side neighbor --difficulty 4 --runners 3 --map-size 2 --seed 3", "neighbor", 4},
        {"--custom --side runner --difficulty 2 --runners 2 --map-size 5 --seed 3", "runner", 4},
    };
    for (const Case& c : cases) {
        const engine::Json j = Arena(c.args);
        for (const char* member :
             {"side", "difficulty", "speed", "accel", "enableObstacleOnPlayer", "playerLeft", "characters"})
            EXPECT_TRUE(j.contains(member)) << member << " in " << c.args;
        EXPECT_EQ(j["side"], c.side);
        EXPECT_EQ(j["characters"].size(), static_cast<std::size_t>(c.characters)) << c.args;
        for (const auto& ch : j["characters"]) {
            EXPECT_TRUE(ch["template"].is_string());
            const std::string role = ch["role"];
            EXPECT_TRUE(role == "runnerAi" || role == "playerRunner" || role == "playerNeighbor" ||
                        role == "aiNeighbor")
                << role;
            EXPECT_EQ(ch["position"].size(), 3u);
        }
    }
    // No --grid or --player-count is passed, so the size and the count checked below have to come
    // from the level and sublevel.
    const engine::Json arcade = Arena("--arcade --level 20 --sublevel 2 --seed 5");
    EXPECT_EQ(arcade["grid"], engine::Json::array({12, 12}));
    EXPECT_EQ(arcade["playerCount"], 8);
    // Arena hands this data folder to every run, so a save written by any of the three runs above
    // would be found here.
    EXPECT_FALSE(fs::exists(dir / "data" / "SavedGame.json")) << "the arena command never touches the save file";
}

TEST_F(ArenaCommand, BadArgumentsGetOneLineAndStatusTwo) {
    // Several values sit just past ones accepted above: 9 columns against 10, and map size 6
    // against 5. Others are malformed, or combine options that exclude each other.
    for (const char* args : {"--grid 9x10", "--grid 1x10", "--grid 10x1", "--grid 10.5x10", "--grid 10x12.5",
                             "--grid 51x10", "--grid 10by10", "--player-count 0", "--player-count 100 --grid 10x10",
                             "--custom --side both", "--custom --map-size 6", "--arcade --custom"}) {
        // Calls the binary directly because Arena expects status 0 and a JSON object.
        const testsupport::Outcome o = testsupport::RunTilechase(std::string("arena ") + args, dir);
        EXPECT_EQ(o.status, 2) << args;
        // Stdout must stay empty, so a script that parses it never takes an error message for an
        // arena.
        EXPECT_EQ(o.out, "") << args;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args << ": " << o.err;
    }
}

}  // namespace
