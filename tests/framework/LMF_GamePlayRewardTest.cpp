/*
 * Checks what the end of a match does to the save and to the revive offer. Level progress is
 * written as soon as the match is won, while coins and high score are paid when the dialogue
 * appears after its delay, so the reward tests wait two game seconds. The table tests build a
 * match for each case and remove it with EndScene. The helpers share the screen and grid pointers,
 * which have to be set before a helper uses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GamePlayFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/characters/PlayerControls.h"
#include "platform/core/World.h"

namespace {

using TovaniInteractive::Shared::PlacementNames;

class GamePlayReward : public testsupport::GamePlayFixture {
protected:
    /// A running match: arena manager, screen reactivated on `level` / `sublevel`, countdown done.
    void StartMatch(int level, int sublevel) {
        grid = &MakeGrid();
        screen = &OpenScreen();
        SaveData::Instance()->Level = level;
        SaveData::Instance()->Sublevel = sublevel;
        // The save was changed after the screen opened, and the screen takes up the level and
        // sub-level when it is activated.
        Reactivate();
        screen->ContinueGame();
        GameSeconds(4.5);
        ASSERT_TRUE(grid->GameStart);
    }
    void Reactivate() {
        screen->gameObject().SetActive(false);
        screen->gameObject().SetActive(true);
    }
    void EndScene() {
        world().Destroy(&screen->gameObject());
        world().Destroy(&grid->gameObject());
        // The runners are objects of their own, so removing the screen and the arena does not take
        // them along. One left behind would carry its score factor into the next case.
        for (PlayerControls* p : world().FindObjectsOfType<PlayerControls>(true)) world().Destroy(&p->gameObject());
        Frames(1);
    }
    float Fill() { return screen->ReviveFill->fillAmount(); }
    /// A runner of the player's on the arena: what a revive would bring back.
    void AddPlayersRunner() {
        // Both steps matter: the offer needs the player on the runner's side and a runner that can
        // be brought back.
        grid->playerType = PlayerType::Runner;
        world().CreateObject("Runner").AddComponent<PlayerControls>().isNeighbor = false;
    }

    LMF_GamePlay* screen = nullptr;
    GridManager* grid = nullptr;
};

TEST_F(GamePlayReward, RewardsByLevelAndByScoreArePaidIntoCoinsAndHighScoreAndSaved) {
    struct Case {
        const char* name;
        RewardMultipliers rule;
        PlayerType side;
        int level, sublevel, baseAmount, scoreFactor;
        // Chooses between GameWin and GameLoose; the table expects the same payment rules for
        // both.
        bool win;
        int reward;
    };
    // By score, the Neighbor earns the base for each catch, 4 x 10 = 40, while a runner earns one
    // coin per tile, 37, whatever the base. By level the score is ignored: 5 x 10 = 50. An unknown
    // rule pays 0.
    const Case cases[] = {
        {"neighbor caught 4", RewardMultipliers::Score, PlayerType::Neighbor, 1, 0, 10, 4, true, 40},
        {"runner unlocked 37", RewardMultipliers::Score, PlayerType::Runner, 1, 0, 10, 37, true, 37},
        {"runner unlocked 37, lost", RewardMultipliers::Score, PlayerType::Runner, 1, 0, 10, 37, false, 37},
        {"level 5 win, level before the win", RewardMultipliers::Level, PlayerType::Runner, 5, 2, 10, 3, true, 50},
        {"level 5 loss", RewardMultipliers::Level, PlayerType::Neighbor, 5, 0, 10, 3, false, 50},
        {"no such rule", static_cast<RewardMultipliers>(7), PlayerType::Runner, 5, 0, 10, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartMatch(c.level, c.sublevel);
        SaveData& save = *SaveData::Instance();
        // Starting above zero shows that the reward is added and does not replace the old value:
        // 40 turns 100 coins into 140 and a high score of 7 into 47.
        save.Coins = 100;
        save.HighScore = 7;
        grid->playerType = c.side;
        world().CreateObject("Player").AddComponent<PlayerControls>().SetScoreFactor(c.scoreFactor);
        screen->GameReward.MultiplierCondition = c.rule;
        screen->GameReward.BaseAmount = c.baseAmount;

        c.win ? GameManager::Instance().GameWin() : GameManager::Instance().GameLoose();
        EXPECT_EQ(save.Coins, 100);  // paid with the dialogue, after the delay
        GameSeconds(2);

        // For the level 5.2 win the save has already moved on to level 6, yet the reward is 5 x 10
        // = 50 and not 60, so the level must be taken before the win advances it.
        EXPECT_EQ(screen->rewardAmount, c.reward);
        EXPECT_EQ(save.Coins, 100 + c.reward);
        EXPECT_EQ(save.HighScore, 7 + c.reward);
        EXPECT_EQ(screen->RewardText->text(), std::to_string(c.reward));
        EXPECT_TRUE(Shown(screen->RewardPanel));
        // Reads the file back, because the object in memory would look right even if nothing had
        // been written.
        const auto onDisk = folder->ReadSaveJson();
        EXPECT_EQ(onDisk["Coins"], 100 + c.reward);
        EXPECT_EQ(onDisk["HighScore"], 7 + c.reward);
        EndScene();
    }
}

TEST_F(GamePlayReward, WithoutTheRewardSystemNothingIsPaidAndTheRewardTextOnlyShows) {
    StartMatch(3, 0);
    screen->EnableRewardSystem = false;
    EXPECT_FALSE(screen->IsRewardsEnabled());
    // Only changes the displayed number; the coins checked at the end must still be zero.
    GameManager::Instance().UpdateRewards(25);
    EXPECT_EQ(screen->RewardText->text(), "25");
    screen->GameLoose();
    GameSeconds(2);
    EXPECT_TRUE(Shown(screen->GameLooseDialogue));
    EXPECT_FALSE(Shown(screen->RewardPanel));
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
}

TEST_F(GamePlayReward, WinsAdvanceSubLevelsAndLevelsInTheSaveAndThePanel) {
    struct Case {
        int totalSubLevels, level, sublevel;
        int newLevel, newSublevel;
        float fill;
        const char *current, *next;
    };
    // A win adds one sub-level, and reaching the total starts the next level at zero. With three
    // sub-levels, 1.1 becomes 1.2 with the bar at 2/3, and 1.2 becomes 2.0 with an empty bar. A
    // total of 1, 0 or -2 turns each win into a new level.
    const Case cases[] = {
        {3, 1, 0, 1, 1, 1 / 3.0f, "1", "2"}, {3, 1, 1, 1, 2, 2 / 3.0f, "1", "2"},
        {3, 1, 2, 2, 0, 0.0f, "2", "3"},                                       // last sub-level: new level, empty bar
        {1, 4, 0, 5, 0, 0.0f, "5", "6"},     {0, 4, 0, 5, 0, 0.0f, "5", "6"},  // fewer than one sub-level counts as one
        {-2, 4, 0, 5, 0, 0.0f, "5", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.totalSubLevels) + " sub-levels, level " + std::to_string(c.level) + "." +
                     std::to_string(c.sublevel));
        grid = &MakeGrid();
        screen = &OpenScreen();
        // Set before Reactivate, so that the panel is built with the total of this case.
        screen->TotalSubLevels = c.totalSubLevels;
        SaveData::Instance()->Level = c.level;
        SaveData::Instance()->Sublevel = c.sublevel;
        Reactivate();
        EXPECT_EQ(screen->SubCurrentLevel->text(), std::to_string(c.level));

        screen->GameWin();
        // Checked without any wait: progress must not depend on the dialogue being reached.
        EXPECT_EQ(SaveData::Instance()->Level, c.newLevel);
        EXPECT_EQ(SaveData::Instance()->Sublevel, c.newSublevel);
        const auto onDisk = folder->ReadSaveJson();
        EXPECT_EQ(onDisk["Level"], c.newLevel);
        EXPECT_EQ(onDisk["Sublevel"], c.newSublevel);
        EXPECT_FLOAT_EQ(screen->SubLevelProgress->fillAmount(), c.fill);
        EXPECT_EQ(screen->SubCurrentLevel->text(), c.current);
        EXPECT_EQ(screen->SubNextLevel->text(), c.next);
        EndScene();
    }
}

TEST_F(GamePlayReward, ALossLeavesTheProgressionAlone) {
    StartMatch(2, 1);
    screen->GameLoose();
    GameSeconds(2);
    EXPECT_EQ(SaveData::Instance()->Level, 2);
    EXPECT_EQ(SaveData::Instance()->Sublevel, 1);
    // Sub-level 1 of 3 fills a third of the bar, as it did before the loss.
    EXPECT_NEAR(screen->SubLevelProgress->fillAmount(), 1 / 3.0f, 1e-6);
}

TEST_F(GamePlayReward, TheReviveOfferCountsDownItsFillThenDisappears) {
    StartMatch(1, 0);
    AddPlayersRunner();
    screen->adGate.IsRewardVideoAvailable = [] { return true; };
    GameManager::Instance().GameLoose();
    ASSERT_TRUE(Shown(screen->ReviveButton));
    EXPECT_FLOAT_EQ(Fill(), 1);

    // Sampled half-way through each game second; the loss dialogue's pause time scale after
    // 1.5 s makes the later seconds 100 real seconds long, which GameSeconds covers.
    std::vector<float> fills;
    // Half a second off the steps, so a sample never falls on the moment the fill changes. The
    // samples are taken at 0.5, 1.5 and so on up to 5.5 game seconds.
    GameSeconds(0.5);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Shown(screen->ReviveButton)) << "second " << i;
        fills.push_back(Fill());
        GameSeconds(1);
    }
    // At 6.5 game seconds the offer is gone; the empty fill was still on show at 5.5.
    EXPECT_FALSE(Shown(screen->ReviveButton));
    const std::vector<float> expected{1, 0.8f, 0.6f, 0.4f, 0.2f, 0};
    ASSERT_EQ(fills.size(), expected.size());
    for (std::size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], expected[i], 1e-6) << "second " << i;
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
}

TEST_F(GamePlayReward, NoReviveOfferWithoutAVideoTheSwitchOrACountdown) {
    struct Case {
        const char* name;
        bool videoReady, reviveOn;
        int countdown;
        // Zero where the switch or the countdown already rules the offer out, so both have to be
        // tested before the ad layer is asked.
        int asked;  ///< times the availability was asked
    };
    const Case cases[] = {
        {"no rewarded video", false, true, 5, 1},
        {"revive switched off", true, false, 5, 0},
        {"countdown of 0", true, true, 0, 0},
        {"negative countdown", true, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartMatch(1, 0);
        AddPlayersRunner();
        int asked = 0;
        screen->adGate.IsRewardVideoAvailable = [&asked, &c] {
            ++asked;
            return c.videoReady;
        };
        screen->EnableReviveSystem = c.reviveOn;
        screen->ReviveCountdown = c.countdown;
        screen->GameLoose();
        EXPECT_FALSE(Shown(screen->ReviveButton));
        EXPECT_EQ(asked, c.asked);
        GameSeconds(3);
        EXPECT_FALSE(Shown(screen->ReviveButton));
        EXPECT_TRUE(Shown(screen->GameLooseDialogue));
        // Also proves that the delay before the dialogue has finished and left no routine behind
        // for the next case.
        EXPECT_EQ(world().routines().Count(), 0u);  // nothing left counting
        EndScene();
    }
}

TEST_F(GamePlayReward, TheShippedScreenHidesTheReviveOfferUntilTheAdLayerExists) {
    // The ad hooks are left as the screen brings them, so the offer must stay hidden even though
    // there is a runner to revive.
    StartMatch(1, 0);
    AddPlayersRunner();
    screen->GameLoose();
    GameSeconds(3);
    EXPECT_FALSE(Shown(screen->ReviveButton));
}

TEST_F(GamePlayReward, TheReviveButtonAsksForARewardedVideoAtItsPlacement) {
    StartMatch(1, 0);
    AddPlayersRunner();
    std::vector<PlacementNames> asked;
    screen->adGate.IsRewardVideoAvailable = [] { return true; };
    screen->adGate.ShowRewardedVideo = [&asked](PlacementNames p) { asked.push_back(p); };
    screen->GameLoose();
    // Waits until the dialogue with the button is up; the offer is still counting down at this
    // point.
    GameSeconds(2);
    Tap(*screen->ReviveButton);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], PlacementNames::LevelFailed);
}

}  // namespace
