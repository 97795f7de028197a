// The revive after a lost match, driven by UI scripts through the real game binary: a video
// watched to its end continues the match, which pays its reward once; a video closed early
// changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::ReadText;

/// What the script's dumps showed, in order.
struct Shown {
    std::vector<int> rewards;            ///< the reward panel's amount, at each dump that shows it
    std::vector<std::string> dialogues;  ///< the end dialogue of each dump that shows one
    int reviveOffers = 0;                ///< dumps that show the revive button
};

Shown ReadDumps(const std::string& out) {
    Shown shown;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const engine::OrderedJson j = engine::OrderedJson::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("path")) continue;
        const std::string path = j["path"].get<std::string>();
        if (path == "GamePlay/RewardPanel/Text") shown.rewards.push_back(std::stoi(j["text"].get<std::string>()));
        if (path == "GamePlay/GameWinDialogue" || path == "GamePlay/GameLooseDialogue") shown.dialogues.push_back(path);
        if (path == "GamePlay/ReviveButton" && j["type"] == "Button") ++shown.reviveOffers;
    }
    return shown;
}

class ReviveUiScriptTest : public ::testing::Test {
protected:
    Outcome Play(const char* script) const {
        const fs::path path = fs::path(TILECHASE_RESOURCES).parent_path() / "tests/app/scripts" / script;
        return testsupport::RunTilechase(
            "--headless --ui-script " + path.string() + " --data-dir " + data.string() + " --seed 4", dir);
    }
    engine::OrderedJson Save() const {
        return engine::OrderedJson::parse(ReadText(data / "SavedGame.json"), nullptr, false);
    }
    std::string Log() const { return ReadText(data / "Player.log"); }
    testsupport::TempFolder temp{"revivescript"};
    const fs::path dir = temp.path();
    const fs::path data = dir / "data";
};

TEST_F(ReviveUiScriptTest, AWatchedVideoContinuesTheMatchToItsEndAndTheRewardIsPaidOnce) {
    const Outcome run = Play("revive_watched.ui");
    ASSERT_EQ(run.status, 0) << run.err;
    const Shown shown = ReadDumps(run.out);
    ASSERT_EQ(shown.rewards.size(), 2u) << "the loss and the match's final end each showed a reward";
    ASSERT_EQ(shown.dialogues.size(), 2u);
    EXPECT_EQ(shown.dialogues[0], "GamePlay/GameLooseDialogue");
    EXPECT_EQ(shown.reviveOffers, 1) << "one revive a match: none at a second loss";
    EXPECT_NE(Log().find("Revived: the runner is back"), std::string::npos);
    EXPECT_NE(Log().find("Mediation sandbox: ShowRewardedVideo LevelFailed"), std::string::npos) << "the revive's placement";

    // The match's whole earning, as the final ending counted it, was paid once over its two endings.
    const std::string log = Log();
    const std::string key = " paid, ";
    const std::size_t last = log.rfind(key);
    ASSERT_NE(last, std::string::npos);
    const int earned = std::stoi(log.substr(last + key.size()));
    EXPECT_EQ(shown.rewards[0] + shown.rewards[1], earned);
    const engine::OrderedJson save = Save();
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["Coins"], earned) << "each ending paid what it showed, and no more";
    EXPECT_EQ(save["HighScore"], shown.rewards[0] + shown.rewards[1]);
    const bool won = shown.dialogues[1] == "GamePlay/GameWinDialogue";
    EXPECT_EQ(save["Sublevel"], won ? 1 : 0) << "the progression follows the final outcome";
}

TEST_F(ReviveUiScriptTest, AVideoClosedEarlyRevivesNothingAndTheOfferStays) {
    const Outcome run = Play("revive_closed.ui");
    ASSERT_EQ(run.status, 0) << run.err;
    const Shown shown = ReadDumps(run.out);
    ASSERT_FALSE(shown.rewards.empty());
    EXPECT_EQ(shown.reviveOffers, 2) << "still offered after the early close";
    EXPECT_EQ(Log().find("Revived:"), std::string::npos);
    const engine::OrderedJson save = Save();
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["Coins"], shown.rewards[0]) << "only the loss paid";
}

}  // namespace
