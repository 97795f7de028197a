// `tilechase simulate` as the sweeps and the tools use it: the lines it prints, their replay in
// every process and with any number of workers, the outcomes a whole match comes to, and the
// player's own save left alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/digest/Sha256.h"
#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using engine::OrderedJson;
using testsupport::Outcome;

// Starts `tilechase simulate` as a separate process and judges it by what it leaves behind: the
// exit status, the printed lines and the save file. The fixture's Run starts the binary, Parse
// splits its standard output into the match lines and the summary held in this struct, and
// Simulate joins the two for runs that should succeed. Tests of refused arguments call Run
// directly, because they expect status 2 and no output to parse. gtest builds a new fixture for
// each test, so no test relies on another having run first.
struct Printed {
    std::vector<OrderedJson> matches;
    OrderedJson summary;
    std::string matchText;  ///< the match lines as printed
};

class SimulateCommandTest : public ::testing::Test {
protected:
    /// Runs `simulate` with the player's data folder pointed at a folder of the test's own.
    Outcome Run(const std::string& args) const {
        // The env prefix takes both display variables away, so a run behaves the same on a desktop
        // and on a machine without a screen. XDG_DATA_HOME moves the default data folder under
        // home, which lets a test look there for a save that should not exist.
        return testsupport::RunTilechase("simulate " + args, temp.path(),
                                         "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home.string());
    }
    // Tells the summary from a match by its "summary" key, not by its place in the output. The
    // summary stays out of matchText because it carries wallSeconds, which differs between two
    // runs of the same matches and would spoil a text comparison. A line that is not JSON fails
    // the expectation but still counts as a match, since parsing is told to return a discarded
    // value instead of throwing.
    Printed Parse(const Outcome& o) const {
        Printed p;
        std::istringstream lines(o.out);
        for (std::string line; std::getline(lines, line);) {
            OrderedJson j = OrderedJson::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            if (j.contains("summary")) p.summary = j["summary"];
            else p.matches.push_back(j), p.matchText += line + "\n";
        }
        return p;
    }
    Printed Simulate(const std::string& args) const {
        const Outcome o = Run(args);
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
        // compile only in functions returning void. Parsing therefore goes on after a bad status,
        // and callers check the number of matches before they index.
        EXPECT_EQ(o.status, 0) << o.err;
        return Parse(o);
    }

    testsupport::TempFolder temp{"simulate"};
    // Built from temp, so it must stay declared below it: members are initialised in the order of
    // their declaration.
    const fs::path home = temp / "home";
};

TEST_F(SimulateCommandTest, EveryMatchLineCarriesTheFieldsInOrderAndTheSummaryAddsThemUp) {
    const Printed p = Simulate("--matches 3 --seed 40 --jobs 2");
    ASSERT_EQ(p.matches.size(), 3u);
    const std::vector<std::string> keys = {"seed",     "side",        "grid",          "playerCount",     "difficulty",
                                           "outcome",  "gameSeconds", "tilesByPlayer", "tilesByComputer", "tilesLeft",
                                           "caught",   "escaped",     "reward",        "outOfArena",      "level",
                                           "sublevel", "coins"};
    long wins = 0, losses = 0, stalls = 0;
    for (std::size_t i = 0; i < p.matches.size(); ++i) {
        const OrderedJson& m = p.matches[i];
        std::vector<std::string> seen;
        for (auto it = m.begin(); it != m.end(); ++it) seen.push_back(it.key());
        // Comparing vectors checks the order as well as the names, so a field that is missing,
        // added or moved fails here. This needs a JSON type that keeps the keys as they stood in
        // the text.
        EXPECT_EQ(seen, keys);
        EXPECT_EQ(m["seed"], 40 + i) << "match i plays seed S + i";
        const std::string outcome = m["outcome"];
        // Each comparison adds 0 or 1, so the three tallies are counted from the match lines alone
        // and can then be held against the summary's own numbers.
        wins += outcome == "win", losses += outcome == "loss", stalls += outcome == "stall";
        EXPECT_TRUE(m["side"] == "runner" || m["side"] == "neighbor");
    }
    EXPECT_EQ(p.summary["matches"], 3);
    EXPECT_EQ(p.summary["wins"], wins);
    EXPECT_EQ(p.summary["losses"], losses);
    EXPECT_EQ(p.summary["stalls"], stalls);
    EXPECT_TRUE(p.summary.contains("meanGameSeconds") && p.summary.contains("wallSeconds"));
}

TEST_F(SimulateCommandTest, TheSameSeedPrintsTheSameLinesInEveryProcessWithAnyNumberOfWorkers) {
    const Printed one = Simulate("--matches 4 --seed 11 --jobs 1");
    const Printed four = Simulate("--matches 4 --seed 11 --jobs 4");
    EXPECT_EQ(one.matchText, four.matchText);
    // A single line replays alone from its own seed.
    const Printed third = Simulate("--matches 1 --seed 13 --jobs 1");
    ASSERT_EQ(third.matches.size(), 1u);
    // With first seed 11, seed 13 is the third match (11 + 2), hence index 2. Equal text means
    // that a match depends on its own seed and not on the matches played before it in the same
    // run.
    EXPECT_EQ(third.matches[0].dump(), one.matches[2].dump());
    // Pinned: a change to the game, the autopilot or the frame loop that changes how a seeded
    // match plays changes this. Check the new lines by eye, then pin their digest.
    EXPECT_EQ(engine::Sha256Hex(one.matchText), "f73c2ebe44bc07f4c3d141234168413a4a767e98adfde65eaaa3e4d744f3128a");
}

TEST_F(SimulateCommandTest, WholeMatchesEndWithAnOutcomeOnEverySizeSideAndDifficultyAndNobodyLeavesTheArena) {
    // Five sizes, two sides and four difficulties make 40 runs of one match each, all on seed 7.
    // The trace carries the full arguments, so a failure can be replayed by hand from the message.
    for (int size = 1; size <= 5; ++size)
        for (const char* side : {"runner", "neighbor"})
            for (int difficulty = 1; difficulty <= 4; ++difficulty) {
                const std::string args = std::string("--custom --side ") + side + " --difficulty " +
                                         std::to_string(difficulty) + " --runners 4 --map-size " +
                                         std::to_string(size) + " --matches 1 --seed 7 --jobs 1";
                SCOPED_TRACE(args);
                const Printed p = Simulate(args);
                // Guards the [0] below. A fatal failure leaves the whole test, so the remaining
                // combinations are not run after it.
                ASSERT_EQ(p.matches.size(), 1u);
                const OrderedJson& m = p.matches[0];
                EXPECT_NE(m["outcome"], "stall");
                EXPECT_EQ(m["outOfArena"], 0);
                EXPECT_EQ(m["side"], side);
                EXPECT_EQ(m["difficulty"], difficulty);
            }
}

// Each row is one seeded match with the situation it leads into; the text in why only labels a
// failure. The seed and the other arguments belong together: changing one of them gives a
// different match, which may no longer reach the situation described.
TEST_F(SimulateCommandTest, MatchesThatSetKnownTrapsForEitherSideEndWithAnOutcome) {
    const struct {
        const char* args;
        const char* why;
    } cases[] = {
        {"--side runner --difficulty 3 --runners 5 --map-size 1 --seed 1001156",
         "the computer Neighbor stuck to a runner the mesh did not reach, standing at the end of a short path"},
        {"--side runner --difficulty 1 --runners 5 --map-size 1 --seed 1043",
         "the computer Neighbor was held in place by the crowd beside the runner it chased"},
        {"--side runner --difficulty 1 --runners 5 --map-size 1 --seed 1156",
         "the last tiles were cut off on the mesh by taken safe zones, though not on the floor"},
        {"--side runner --difficulty 2 --runners 5 --map-size 5 --seed 901165",
         "the player's runner stepping from one safe zone into the next was put back into the first"},
        {"--side runner --difficulty 3 --runners 5 --map-size 2 --seed 1101205",
         "the arena's only roaming point lay beside the bot's zone: the Neighbor stood guard there for good"},
        {"--side runner --difficulty 1 --runners 5 --map-size 5 --seed 401324",
         "a computer runner gave up the last tile and sank the gates, which the bot took for shut once down"},
        {"--side runner --difficulty 2 --runners 20 --map-size 1 --seed 501079",
         "the Neighbor, boxed in by taken zones, stood beside the bot's zone with every tile beyond it"},
        {"--side neighbor --difficulty 4 --runners 5 --map-size 1 --seed 3501945",
         "the bot's Neighbor planned on a mesh with its own place cut out, and turned back and forth"},
        {"--side neighbor --difficulty 4 --runners 20 --map-size 1 --seed 3501236",
         "runners caught in their zones kept them taken, so the last runner found none and ran for good"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Printed p = Simulate(std::string("--custom --matches 1 --jobs 1 ") + c.args);
        ASSERT_EQ(p.matches.size(), 1u);
        EXPECT_NE(p.matches[0]["outcome"], "stall");
    }
}

TEST_F(SimulateCommandTest, ThePlayerWinsAndLosesOnBothSides) {
    for (const char* side : {"runner", "neighbor"}) {
        SCOPED_TRACE(side);
        // The 12 matches take seeds 300 to 311. The test needs at least one win and one loss among
        // them for either side, so a change in how matches play can call for another first seed or
        // more matches.
        const Printed p = Simulate(std::string("--custom --side ") + side +
                                   " --difficulty 2 --runners 3 --map-size 2 --matches 12 --seed 300");
        std::set<std::string> outcomes;
        for (const OrderedJson& m : p.matches) outcomes.insert(m["outcome"].get<std::string>());
        EXPECT_TRUE(outcomes.count("win")) << "no win in 12 matches";
        EXPECT_TRUE(outcomes.count("loss")) << "no loss in 12 matches";
    }
}

TEST_F(SimulateCommandTest, ArcadeMatchesPayIntoTheSaveAndTheirRewardShowsInIt) {
    const Printed p = Simulate("--arcade --level 4 --sublevel 2 --matches 6 --seed 90");
    for (const OrderedJson& m : p.matches) {
        // A stalled match is left out, as the checks below on reward and level are meant for
        // matches that were won or lost.
        if (m["outcome"] == "stall") continue;
        SCOPED_TRACE(m.dump());
        EXPECT_EQ(m["coins"], m["reward"]) << "every match starts from a fresh save";
        // Sub-levels count from 0, so --sublevel 2 is the third and last one: a win takes level 4
        // to 5, while a loss leaves it at 4.
        if (m["outcome"] == "win") EXPECT_EQ(m["level"], 5) << "a win on the last sub-level of 3 moves the level on";
        else EXPECT_EQ(m["level"], 4);
    }
}

TEST_F(SimulateCommandTest, WithoutADataFolderThePlayersSaveIsNeverTouched) {
    Simulate("--matches 2 --seed 3");
    // The place where a save would land under the XDG_DATA_HOME that Run sets, since no --data-dir
    // was given.
    EXPECT_FALSE(fs::exists(home / "TovaniInteractive" / "Tilechase" / "SavedGame.json"));
}

TEST_F(SimulateCommandTest, WithADataFolderEveryMatchStartsFromItsSaveAndItKeepsTheLastOne) {
    const fs::path data = temp / "data";
    const Printed first = Simulate("--data-dir " + data.string() + " --matches 1 --seed 5");
    ASSERT_TRUE(fs::exists(data / "SavedGame.json"));
    const OrderedJson save = OrderedJson::parse(testsupport::ReadText(data / "SavedGame.json"), nullptr, false);
    // The coins on the printed line and those in the file must be the same number. at(0) throws if
    // no match line came, where [0] would read past the end.
    EXPECT_EQ(save["Coins"], first.matches.at(0)["coins"]);
}

TEST_F(SimulateCommandTest, BadArgumentsGetOneLineNamingTheFlagAndStatusTwo) {
    // Some values lie just outside a range, such as difficulty 5 and map size 6, one above the
    // highest that the tests here play. Others are flags that do not go together: --side without
    // --custom, --level with --custom, or both modes at once.
    const char* cases[] = {"--jobs 0",        "--matches 0",        "--custom --side both", "--custom --difficulty 5",
                           "--side neighbor", "--custom --level 3", "--arcade --custom",    "--custom --map-size 6"};
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.out.empty()) << o.out;
        // Counting line ends holds the message to a single line, so a usage text printed after it
        // would fail.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

TEST_F(SimulateCommandTest, WithoutADisplayThePlayCommandPlaysOneBotMatchOnATemporarySave) {
    // Calls the binary without the `simulate` word that Run would put in front, but with the same
    // environment.
    const Outcome o = testsupport::RunTilechase("--seed 21", temp.path(),
                                                "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home.string());
    EXPECT_NE(o.out.find("countdown 3"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("GO:"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Result: "), std::string::npos) << o.out;
    // The expected status follows from the printed result: 0 when "Result: stall" is not found, 1
    // when it is. Either ending is accepted, as long as status and text agree.
    EXPECT_EQ(o.status, o.out.find("Result: stall") == std::string::npos ? 0 : 1);
    EXPECT_FALSE(fs::exists(home / "TovaniInteractive" / "Tilechase" / "SavedGame.json"))
        << "a bot's match never changes the player's progress";
}

}  // namespace
