/*
 * Checks what becomes of the match screen and the arena manager when a lost arcade match is
 * replayed, left for a menu, or left where no menu exists. Each test starts with
 * LoseAnArcadeMatch, which sets the shared screen and grid pointers, then watches the old manager
 * through an engine::Ref while it leaves the match. The replacement manager is read from
 * GameManager, because grid still points at the destroyed one afterwards. Waits come in two kinds:
 * Seconds for real time, GameSeconds for time that the pause scale slows down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GamePlayFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace {

using TovaniInteractive::Shared::PlacementNames;

class GamePlayReplay : public testsupport::GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        environment = &world().Instantiate(*engine::Resources::LoadTemplate("Game/Environment"));
    }
    /// Screen first, then an arcade match played to a loss with its dialogue shown.
    void LoseAnArcadeMatch() {
        screen = &OpenScreen();
        grid = &MakeGrid();
        grid->StartArcade();
        Seconds(1);  // the arena is laid out 0.7 real seconds after the start
        screen->ContinueGame();
        // Outlasts the countdown, so the match is really running before it is lost.
        GameSeconds(4.5);
        ASSERT_TRUE(grid->GameStart);
        screen->GameLoose();
        // The loss dialogue appears only after a delay, which two game seconds cover.
        GameSeconds(2);
        ASSERT_TRUE(Shown(screen->GameLooseDialogue));
    }
    std::vector<GridManager*> LiveGrids() { return world().FindObjectsOfType<GridManager>(true); }
    /// The restarted screen waits for the tap with everything of the last match cleared.
    void ExpectFreshScreen() {
        EXPECT_FALSE(screen->GameEnded);
        EXPECT_FALSE(Shown(screen->GameLooseDialogue));
        EXPECT_FALSE(Shown(screen->GameWinDialogue));
        EXPECT_FALSE(Shown(screen->RewardPanel));
        EXPECT_TRUE(Shown(screen->tapToPlay));
        EXPECT_EQ(screen->StartCounterText->text(), "3");
        // At this scale a game second lasts 100 real seconds, so play all but stands still until
        // the tap.
        EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    }

    // Its first child is the part that is hidden with an old arena and shown again by a new match.
    engine::GameObject* environment = nullptr;
    LMF_GamePlay* screen = nullptr;
    GridManager* grid = nullptr;
};

TEST_F(GamePlayReplay, ReplayBuildsAFreshArenaManagerAndStartsAnArcadeMatchOnIt) {
    LoseAnArcadeMatch();
    // The Ref turns false once the manager is destroyed, which the raw pointer could not tell.
    engine::Ref<GridManager> old = grid;
    std::vector<PlacementNames> ads;
    screen->adGate.ShowAds = [&ads](const AdPlacements& p) { ads.push_back(p.PlacementName); };

    Tap(*screen->replayButton);
    EXPECT_FALSE(old);  // destroyed at once
    ASSERT_EQ(LiveGrids().size(), 1u);
    GridManager* fresh = GameManager::Instance().gManager.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh, LiveGrids()[0]);
    EXPECT_EQ(ads, std::vector<PlacementNames>{PlacementNames::MainMenu});
    ExpectFreshScreen();
    // The manager exists at once but its tiles come later, so an empty list here is the normal
    // state.
    EXPECT_TRUE(fresh->Tiles.empty());

    // 0.3 real seconds to the arcade start, 0.7 more to the layout; the tap is still awaited.
    GameManager::Instance().gameType = GameType::None;
    // The type was just reset to None, so finding Arcade after the wait proves that the delayed
    // start set it. 1.1 real seconds cover 0.3 + 0.7 = 1.0 with a little to spare.
    Seconds(1.1f);
    EXPECT_EQ(GameManager::Instance().gameType, GameType::Arcade);
    EXPECT_FALSE(fresh->Tiles.empty());
    EXPECT_EQ(GameManager::Instance().Score, fresh->LevelTiles);
    EXPECT_EQ(screen->ScoreText->text(), std::to_string(fresh->LevelTiles));
    EXPECT_FALSE(fresh->GameStart);
    EXPECT_TRUE(log.Contains("game started"));

    Tap(*screen->tapToPlay);
    GameSeconds(4.5);
    EXPECT_TRUE(fresh->GameStart);
}

TEST_F(GamePlayReplay, LeavingWithoutAMenuPlaysOnOnAFreshArenaManager) {
    LoseAnArcadeMatch();
    engine::Ref<GridManager> old = grid;
    Tap(*screen->GameLooseDialogue->GetChild(0)->FindChild("MenuButton"));
    EXPECT_FALSE(old);
    ASSERT_EQ(LiveGrids().size(), 1u);
    GridManager* fresh = GameManager::Instance().gManager.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GameManager::Instance().gameType, GameType::Arcade);  // started at once
    EXPECT_TRUE(screen->gameObject().activeSelf());
    ExpectFreshScreen();
    // One second is enough here, since the arcade start came without the 0.3 second wait and only
    // the 0.7 second layout remains.
    Seconds(1);
    EXPECT_FALSE(fresh->Tiles.empty());
    EXPECT_TRUE(environment->GetChild(0)->activeSelf());  // shown again by the new match
}

TEST_F(GamePlayReplay, LeavingForAMenuHidesTheScreenAndStartsNothing) {
    // Created inactive before leaving, so that finding it active later proves the screen opened
    // it.
    engine::GameObject& menu = world().CreateObject("MainMenu");
    menu.SetActive(false);
    LoseAnArcadeMatch();
    engine::Ref<GridManager> old = grid;
    screen->LoadMainMenu();
    EXPECT_FALSE(old);
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_EQ(GameManager::Instance().gameType, GameType::None);
    EXPECT_FALSE(environment->GetChild(0)->activeSelf());  // hidden with the old arena
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    ASSERT_EQ(LiveGrids().size(), 1u);
    GridManager* fresh = GameManager::Instance().gManager.get();
    ASSERT_NE(fresh, nullptr);
    // Longer than the 1.0 second a replay needs to lay out its arena, so empty tiles mean that no
    // start was left pending.
    Seconds(2);
    EXPECT_TRUE(fresh->Tiles.empty());
}

TEST_F(GamePlayReplay, TheExitDialogueAsksBeforeLeaving) {
    LoseAnArcadeMatch();
    // Switching the screen off and on resets it after the loss, which lets the pause button be
    // used again.
    screen->gameObject().SetActive(false);
    screen->gameObject().SetActive(true);
    screen->ContinueGame();
    engine::GameObject* window = screen->PauseDialogue->GetChild(0);
    Tap(*screen->gameObject().FindChild("PauseButton"));
    ASSERT_TRUE(Shown(screen->PauseDialogue));
    Tap(*window->FindChild("MenuButton"));
    ASSERT_TRUE(Shown(screen->ExitDialogue));
    engine::GameObject* exitWindow = screen->ExitDialogue->GetChild(0);
    // Declining returns to the pause dialogue underneath, so the same menu button can be pressed a
    // second time below.
    Tap(*exitWindow->FindChild("NoButton"));
    EXPECT_FALSE(Shown(screen->ExitDialogue));
    EXPECT_TRUE(Shown(screen->PauseDialogue));

    engine::Ref<GridManager> old = grid;
    Tap(*window->FindChild("MenuButton"));
    Tap(*exitWindow->FindChild("YesButton"));
    EXPECT_FALSE(old);
    EXPECT_FALSE(Shown(screen->ExitDialogue));
    EXPECT_FALSE(Shown(screen->PauseDialogue));
}

}  // namespace
