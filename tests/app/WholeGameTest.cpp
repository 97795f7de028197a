// The whole game as a player meets it, against the local backend over real HTTP: the menu's
// interstitial and banner, a match played by the bot, a rewarded video paying coins on the
// character selection, and remove-ads taking every network ad away for good; then the house
// ads of the backend's catalogue on the menu, its conditional interstitial and a store link.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/LocalBackend.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::ReadText;

/// How often `needle` occurs in `text` from `from` on (to `to`, when given).
std::size_t Count(const std::string& text, const std::string& needle, std::size_t from = 0,
                  std::size_t to = std::string::npos) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle, from); at != std::string::npos && at < to; at = text.find(needle, at + 1))
        ++n;
    return n;
}

/// The coin balance the selection screen showed in each `dump` of the script, in order.
std::vector<int> CoinsShown(const std::string& dumps) {
    std::vector<int> coins;
    std::istringstream lines(dumps);
    for (std::string line; std::getline(lines, line);) {
        const engine::Json j = engine::Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("path", "") == "PlayerSelection/CoinsPanel/Text")
            coins.push_back(std::stoi(j.value("text", "-1")));
    }
    return coins;
}

class WholeGameTest : public ::testing::Test {
protected:
    Outcome Play(const std::string& base, const fs::path& script) const {
        return testsupport::RunTilechase("--headless --seed 3 --ad-latency 0.2 --backend " + base + " --region-url " +
                                             base + "/getconfig/pubvendors --ui-script " + script.string() +
                                             " --data-dir " + data.string(),
                                         dir);
    }
    testsupport::TempFolder temp{"wholegame"};
    const fs::path dir = temp.path();
    const fs::path data = dir / "data";
    const fs::path source = fs::path(TILECHASE_RESOURCES).parent_path();
};

TEST_F(WholeGameTest, MenuAdsAMatchARewardedVideoAndRemoveAdsAgainstTheLocalBackend) {
    testsupport::LocalBackend backend(testsupport::LoopbackServer::ClosedPort(), source / "tools/backend");
    ASSERT_TRUE(backend.running());
    ASSERT_TRUE(backend.WaitUntilListening());
    const Outcome run = Play(backend.base(), source / "tests/app/scripts/whole_game.ui");
    // The script's own expectations: the first menu without an interstitial and its banner only
    // after half a second, the interstitial on the second showing, the video's countdown, and
    // no banner or interstitial anywhere once ads are removed.
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string& log = run.err;
    EXPECT_NE(log.find("Lumenframe: Project ad placements fetched from server for Project ID: 1042"), std::string::npos)
        << "the placements came from the backend";
    EXPECT_NE(log.find("Coinweave: Region Status : NotInEEA"), std::string::npos) << "no consent to ask for";

    // Before, during and after the video: the reward lands only when it has played to its end.
    const std::vector<int> coins = CoinsShown(run.out);
    ASSERT_EQ(coins.size(), 3u) << run.out;
    EXPECT_GT(coins[0], 0) << "the match paid its reward";
    EXPECT_EQ(coins[1], coins[0]) << "nothing paid while the video plays";
    EXPECT_EQ(coins[2], coins[0] + 20);
    EXPECT_EQ(Count(log, "Mediation sandbox: RewardedVideoCompleted"), 1u);

    const engine::OrderedJson save = engine::OrderedJson::parse(ReadText(data / "SavedGame.json"), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["Coins"], coins[2]) << "the video's coins were saved";
    EXPECT_EQ(save["RemoveAds"], true);

    // The network ads shown before the purchase (the menu's second and third showings), none after.
    const std::size_t bought = log.find("Billing: tilechase.removeads Purchased");
    ASSERT_NE(bought, std::string::npos) << log;
    EXPECT_EQ(Count(log, "Mediation sandbox: ShowInterstitial", 0, bought), 2u);
    EXPECT_GE(Count(log, "Mediation sandbox: DisplayBanner", 0, bought), 3u);
    EXPECT_EQ(Count(log, "Mediation sandbox: ShowInterstitial", bought), 0u) << log.substr(bought);
    EXPECT_EQ(Count(log, "Mediation sandbox: DisplayBanner", bought), 0u) << log.substr(bought);
}

TEST_F(WholeGameTest, TheHouseAdsOfTheLocalCatalogueOnTheMenuAndTheConditionalInterstitial) {
    const fs::path folder = testsupport::BackendWithPlacementType(source / "tools/backend", dir / "backend", "MainMenu",
                                                                  "Both");
    ASSERT_FALSE(folder.empty()) << "the packaged placements name the menu as a network placement";
    testsupport::LocalBackend backend(testsupport::LoopbackServer::ClosedPort(), folder);
    ASSERT_TRUE(backend.running());
    ASSERT_TRUE(backend.WaitUntilListening());
    const Outcome run = Play(backend.base(), source / "tests/app/scripts/whole_game_house.ui");
    // The script's own expectations: the house interstitial and video on the second showing,
    // the third and fourth resting, a network interstitial and the video on the fifth.
    ASSERT_EQ(run.status, 0) << run.err;

    // The sync completed: every creative of the catalogue is in its project's folder.
    for (const char* file : {"101/icon.png", "101/interstitial.png", "101/promo.mp4", "102/icon.png",
                             "102/interstitial.png", "102/promo.mp4"})
        EXPECT_TRUE(fs::is_regular_file(data / file)) << file;

    const std::string& log = run.err;
    const std::size_t shown = log.find("TovaniAds [INTERSTITIAL] : Displayed -> Application Name : ");
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_NE(log.find("TovaniAds [VIDEO] : Displayed -> Application Name : "), std::string::npos);
    EXPECT_EQ(Count(log, "TovaniAds [INTERSTITIAL] : Displayed"), 1u) << "one house turn in three showings";
    EXPECT_EQ(Count(log, "Mediation sandbox: ShowInterstitial"), 1u) << "the network turn after it";
    EXPECT_LT(shown, log.find("Mediation sandbox: ShowInterstitial"));

    // The tap opened the store page of the game the interstitial promoted, and nothing else.
    const std::size_t clicked = log.find("TovaniAds [INTERSTITIAL] : Clicked -> Application Name : Brickfall Run");
    ASSERT_NE(clicked, std::string::npos) << log;
    EXPECT_NE(log.find("Links: recorded (launching is off) "
                       "https://play.google.com/store/apps/details?id=com.tilechase.brickfall"),
              std::string::npos)
        << log;
    EXPECT_EQ(Count(log, "Links: recorded"), 1u);
}

}  // namespace
