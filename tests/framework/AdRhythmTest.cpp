// How often a placement's full-screen ad may come: one request in N, the first included.

#include "framework/AdRhythm.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

using TovaniInteractive::Shared::PlacementNames;

// Sends seven requests through a fresh AdRhythm per setting and compares the pattern as one
// string, so a failure shows which request went wrong.
TEST(AdRhythmTest, LetsOneRequestInEveryThroughFromTheFirst) {
    struct Case {
        const char* json;
        const char* passes;  // requests 1..7 at MainMenu: 'x' shows, '.' rests
    };
    // With 3, requests 1, 4 and 7 pass; with 2, the odd ones. 0 shuts the placement, while a
    // placement without an entry, as MainMenu is when only PauseScreen is listed, passes each
    // time.
    for (const Case c : {Case{R"({"MainMenu": 3})", "x..x..x"}, Case{R"({"MainMenu": 1})", "xxxxxxx"},
                         Case{R"({"MainMenu": 0})", "......."}, Case{R"({"PauseScreen": 0})", "xxxxxxx"},
                         Case{R"({"MainMenu": 2})", "x.x.x.x"}}) {
        SCOPED_TRACE(c.json);
        AdRhythm rhythm = AdRhythm::FromJson(engine::Json::parse(c.json));
        std::string seen;
        for (int i = 0; i < 7; ++i) seen += rhythm.Pass(PlacementNames::MainMenu) ? 'x' : '.';
        EXPECT_EQ(seen, c.passes);
    }
}

TEST(AdRhythmTest, CountsEachPlacementApartAndStartsAgainAfterAReset) {
    AdRhythm rhythm = AdRhythm::FromJson(engine::Json::parse(R"({"MainMenu": 3, "LoadingScreen": 2})"));
    EXPECT_TRUE(rhythm.Pass(PlacementNames::MainMenu));
    EXPECT_TRUE(rhythm.Pass(PlacementNames::LoadingScreen));
    EXPECT_FALSE(rhythm.Pass(PlacementNames::MainMenu));
    EXPECT_FALSE(rhythm.Pass(PlacementNames::LoadingScreen));
    // Without the reset MainMenu's third request would rest, as its next turn is the fourth; the
    // reset makes it a first request again.
    rhythm.ResetCounts();
    EXPECT_TRUE(rhythm.Pass(PlacementNames::MainMenu));
}

// Of the five entries only MainMenu stays: the others have an unknown name, a negative number, a
// fraction and a number written as a string.
TEST(AdRhythmTest, SkipsEntriesWithUnknownNamesOrBadNumbersAndKeepsTheRest) {
    testsupport::LogCapture log;
    AdRhythm rhythm = AdRhythm::FromJson(
        engine::Json::parse(R"({"MainMenu": 3, "Nowhere": 2, "PauseScreen": -1, "LoadingScreen": 1.5, "LevelFailed": "2"})"));
    EXPECT_EQ(rhythm.Every.size(), 1u);
    EXPECT_EQ(rhythm.Every.at(PlacementNames::MainMenu), 3);
    const char* bad = " (a placement name and a whole number from 0 to 1000)";
    EXPECT_TRUE(log.Contains(std::string("AdRhythm: skipped Nowhere: 2") + bad));
    EXPECT_TRUE(log.Contains(std::string("AdRhythm: skipped PauseScreen: -1") + bad));
    // A top level that is an array and not an object gives an empty rhythm.
    EXPECT_TRUE(AdRhythm::FromJson(engine::Json::parse("[3]")).Every.empty());
}
