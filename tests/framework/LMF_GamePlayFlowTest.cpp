/*
 * Plays the LMF_GamePlay screen through its countdown, pausing and the end of a match. Time runs
 * on two clocks: Seconds() advances real time, while the countdown and the dialogue delays follow
 * game time, which passes at a scale of 0.01 while waiting or paused and at 1 during play. Input
 * comes from taps, from the screen's own methods or through GameManager. The outcome is read from
 * the dialogues, the time scale, GridManager::GameStart and the saved progress.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GamePlayFixture.h"
#include "framework/LMFSettings.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"

namespace {

using testsupport::GamePlayFixture;

class GamePlayFlow : public GamePlayFixture {
protected:
    std::string CounterText() { return screen->StartCounterText->text(); }
    LMF_GamePlay* screen = nullptr;
    GridManager* grid = nullptr;
};

// The countdown already runs before the tap, only a hundred times slower. The tap does not start
// it but raises the time scale to 1 and hides the prompt.
TEST_F(GamePlayFlow, CountdownWaitsAtThePauseTimeScaleUntilTheTap) {
    grid = &MakeGrid();
    screen = &OpenScreen();
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    EXPECT_TRUE(Shown(screen->tapToPlay));
    EXPECT_TRUE(Shown(screen->StartCounterObject));
    EXPECT_EQ(CounterText(), "3");

    // 99 real seconds are 0.99 game seconds: still "3"; one more game second shows "2".
    Seconds(99);
    EXPECT_EQ(CounterText(), "3");
    // This makes 101 real seconds, or 1.01 game seconds, just past the one second for which "3" is
    // shown.
    Seconds(2);
    EXPECT_EQ(CounterText(), "2");
    EXPECT_FALSE(grid->GameStart);

    Tap(*screen->tapToPlay);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(Shown(screen->tapToPlay));
    EXPECT_TRUE(Shown(screen->StartCounterObject));
}

TEST_F(GamePlayFlow, AfterTheTapTheCountdownShowsEachValueForOneGameSecondThenStarts) {
    grid = &MakeGrid();
    screen = &OpenScreen();
    int completed = 0;
    // The counter's address is the key under which the listener is added and later removed. The
    // listener holds a reference to this local, so it has to be removed before the test returns.
    GameManager::Instance().OnStartCounterCompleted.Add(&completed, [&completed] { ++completed; });
    Tap(*screen->tapToPlay);  // two frames of 1/60 s

    struct Step {
        double at;  ///< game seconds since the tap
        const char* text;
        bool counterShown;
        bool gameStart;
    };
    // Each sample lies in the middle of a one-second step, away from the changes at 1, 2, 3 and 4
    // seconds. In the last row the counter is hidden but its text is still "GO", so the text alone
    // does not tell that the match has begun.
    const Step steps[] = {
        {0.5, "3", true, false},  {1.5, "2", true, false},  {2.5, "1", true, false},
        {3.5, "GO", true, false}, {4.5, "GO", false, true},
    };
    // The tap has already used two frames, about 0.033 s, so the first wait is shortened by that
    // much. Later waits are the differences between samples, such as 1.5 - 0.5.
    double now = 2 * kFrame;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        GameSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(CounterText(), s.text);
        EXPECT_EQ(Shown(screen->StartCounterObject), s.counterShown);
        EXPECT_EQ(grid->GameStart, s.gameStart);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    GameManager::Instance().OnStartCounterCompleted.Remove(&completed);
}

TEST_F(GamePlayFlow, WithoutTheStartCounterTheMatchNeverStarts) {
    grid = &MakeGrid();
    screen = &OpenScreen();
    // The flag is looked at when the screen is activated, so it takes the switch off and on again
    // to apply it. With no countdown to finish, GameStart stays false even after ten game seconds.
    screen->EnableStartCounter = false;
    screen->gameObject().SetActive(false);
    screen->gameObject().SetActive(true);  // activation again, now without the countdown
    EXPECT_FALSE(Shown(screen->StartCounterObject));
    GameSeconds(10);
    EXPECT_FALSE(grid->GameStart);
}

TEST_F(GamePlayFlow, PauseAndResumeSetTheTimeScalesAndTheArcadeOnlyControl) {
    struct Case {
        GameType type;
        bool replayShown;  ///< child 3 of the pause dialogue's window
    };
    for (const Case c : {Case{GameType::Arcade, true}, Case{GameType::Custom, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        screen = &OpenScreen();
        engine::GameObject* replay = screen->PauseDialogue->GetChild(0)->GetChild(3);
        // The control starts in the opposite state, so pausing has to set it in both rows and
        // cannot pass by leaving it alone.
        replay->SetActive(!c.replayShown);
        // This leaves the waiting state, where the scale is already 0.01. Without it, the check
        // after PauseGame() would hold even if pausing changed nothing.
        screen->ContinueGame();
        GameManager::Instance().gameType = c.type;

        screen->PauseGame();
        EXPECT_FLOAT_EQ(timeScale(), 0.01f);
        EXPECT_TRUE(Shown(screen->PauseDialogue));
        EXPECT_EQ(replay->activeSelf(), c.replayShown);

        screen->ResumeGame();
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        EXPECT_FALSE(Shown(screen->PauseDialogue));
        world().Destroy(&screen->gameObject());
        Frames(1);
    }
}

TEST_F(GamePlayFlow, PausingDuringTheCountdownSlowsItAndResumingLetsItRunOn) {
    grid = &MakeGrid();
    screen = &OpenScreen();
    screen->ContinueGame();
    GameSeconds(1.5);
    EXPECT_EQ(CounterText(), "2");
    Tap(*screen->gameObject().FindChild("PauseButton"));
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    // The countdown now stands at 1.5 + 0.3 = 1.8 game seconds, still within "2". The three
    // seconds after resuming bring it to 4.8, past the end at 4.
    Seconds(30);  // 0.3 game seconds
    EXPECT_EQ(CounterText(), "2");
    Tap(*screen->PauseDialogue->GetChild(0)->FindChild("ResumeButton"));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    GameSeconds(3);
    EXPECT_TRUE(grid->GameStart);
}

TEST_F(GamePlayFlow, PauseAsksForThePausePlacementOrWarnsWhenThereIsNone) {
    std::vector<AdPlacements> asked;
    screen = &OpenScreen();
    // The callback records the request in place of showing an advertisement.
    screen->adGate.ShowAds = [&asked](const AdPlacements& p) { asked.push_back(p); };
    screen->PauseGame();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].PlacementName, TovaniInteractive::Shared::PlacementNames::PauseScreen);

    LMFSettings::SetInstance(LMFSettings{});  // no placements at all
    screen->gameObject().SetActive(false);
    screen->gameObject().SetActive(true);
    screen->adGate.ShowAds = [&asked](const AdPlacements& p) { asked.push_back(p); };
    screen->PauseGame();
    // The count is still one from the first pause, so a missing placement leads to a warning and
    // no request. The pause itself goes ahead, as the dialogue and the time scale show.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(log.Contains("Lumenframe: Placement not defined for PauseScreen in LMFSettings !"));
    EXPECT_TRUE(Shown(screen->PauseDialogue));
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
}

TEST_F(GamePlayFlow, OnlyTheFirstEndingOfAMatchCounts) {
    enum Ending { Win, Loss };
    struct Case {
        const char* name;
        Ending first, second;
    };
    const Case cases[] = {
        {"loss then win", Loss, Win}, {"win then loss", Win, Loss}, {"two losses", Loss, Loss}, {"two wins", Win, Win}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid = &MakeGrid();
        screen = &OpenScreen();
        SaveData& save = *SaveData::Instance();
        // Progress is set before the screen is activated again because the screen reads it at that
        // point. A value set afterwards would not be the one this match uses.
        save.Level = 1;
        save.Sublevel = 0;
        save.Coins = 0;
        screen->gameObject().SetActive(false);
        screen->gameObject().SetActive(true);  // picks up the progress set above
        // With the Level condition, level 1 and a base of 10 pay 10 coins. Both a win and a loss
        // pay, so a second ending that also counted would push the total past 10.
        screen->GameReward.MultiplierCondition = RewardMultipliers::Level;
        screen->GameReward.BaseAmount = 10;
        screen->ContinueGame();
        // Four countdown steps of one second each, with half a second to spare.
        GameSeconds(4.5);
        ASSERT_TRUE(grid->GameStart);

        auto end = [](Ending e) { e == Win ? GameManager::Instance().GameWin() : GameManager::Instance().GameLoose(); };
        end(c.first);
        // No frame has run since the ending, so the match stops within the call itself.
        EXPECT_FALSE(grid->GameStart);
        // The second ending arrives half a second after the first. The two further seconds leave
        // time for a dialogue to open, so one wrongly opened by the second ending would be seen.
        GameSeconds(0.5);
        end(c.second);
        GameSeconds(2);

        EXPECT_EQ(Shown(screen->GameWinDialogue), c.first == Win);
        EXPECT_EQ(Shown(screen->GameLooseDialogue), c.first == Loss);
        EXPECT_EQ(save.Sublevel, c.first == Win ? 1 : 0);
        EXPECT_EQ(save.Coins, 10);  // paid once
        world().Destroy(&screen->gameObject());
        world().Destroy(&grid->gameObject());
        Frames(1);
    }
}

TEST_F(GamePlayFlow, EndDialoguesWaitTheirDelayAndShowTheArcadeOnlyControls) {
    struct Case {
        const char* name;
        bool win;
        GameType type;
        bool arcadeControlShown;
    };
    const Case cases[] = {{"arcade win", true, GameType::Arcade, true},
                          {"custom win", true, GameType::Custom, false},
                          {"arcade loss", false, GameType::Arcade, true},
                          {"custom loss", false, GameType::Custom, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid = &MakeGrid();
        screen = &OpenScreen();
        screen->ContinueGame();
        GameSeconds(4.5);
        GameManager::Instance().gameType = c.type;
        c.win ? screen->GameWin() : screen->GameLoose();
        const auto& dialogue = c.win ? screen->GameWinDialogue : screen->GameLooseDialogue;
        const float delay = c.win ? screen->GameWinDelay : screen->GameLooseDelay;
        // The two waits end 0.2 s before and 0.2 s after the delay. Until the dialogue opens the
        // game keeps running at full speed, and only then does the scale drop. The delay is taken
        // from the screen, so changing its value there does not call for a change here.
        GameSeconds(delay - 0.2);
        EXPECT_FALSE(Shown(dialogue));
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        GameSeconds(0.4);
        EXPECT_TRUE(Shown(dialogue));
        EXPECT_FLOAT_EQ(timeScale(), 0.01f);
        // The win dialogue's next button (child 2 of its window) and the loss dialogue's replay.
        const engine::GameObject* control = c.win ? screen->GameWinDialogue->GetChild(0)->GetChild(2)
                                                  : screen->replayButton.get();
        EXPECT_EQ(control->activeSelf(), c.arcadeControlShown);
        world().Destroy(&screen->gameObject());
        world().Destroy(&grid->gameObject());
        Frames(1);
    }
}

}  // namespace
