// The match and the menus: leaving for the menu, replay and the fade's place between its races.
#include <gtest/gtest.h>

#include "framework/LMF_GamePlay.h"
#include "framework/MenuFixture.h"
#include "game/GameManager.h"
#include "game/GridManager.h"

namespace {

class MatchRoundTrip : public testsupport::MenuFixture {
protected:
    LMF_GamePlay& StartArcade() {
        OpenScene();
        ui().GameSelection();
        FadeThrough();
        menu().ArcadeGame();
        Seconds(1.5f);
        LMF_GamePlay* flow = world().FindObjectOfType<LMF_GamePlay>();
        EXPECT_NE(flow, nullptr);
        return *flow;
    }
};

TEST_F(MatchRoundTrip, LoadMainMenuSwitchesBackOnAFreshArenaManager) {
    LMF_GamePlay& flow = StartArcade();
    GridManager* old = GameManager::Instance().gManager.get();
    flow.LoadMainMenu();
    EXPECT_NE(GameManager::Instance().gManager.get(), old);
    EXPECT_EQ(GameManager::Instance().gameType, GameType::None);
    FadeThrough();
    EXPECT_TRUE(Shown(&Panel("MainMenu")));
    EXPECT_FALSE(Shown(&Panel("GamePlay")));
    EXPECT_EQ(ads.Count("ShowAds MainMenu"), 1) << "the menu's second showing";
}

TEST_F(MatchRoundTrip, ReplayStartsTheNextMatchAndKeepsItsScore) {
    LMF_GamePlay& flow = StartArcade();
    GameManager::Instance().GameWin();
    flow.ReloadGame();
    // The replay's delay (0.3 s real) ends before the fade hides the panel (0.5 s), so the
    // new match starts; the panel comes back before the arena is laid out (0.7 s after the
    // start), so its reset of the score comes before the tiles are added.
    Seconds(2);
    GridManager* grid = GameManager::Instance().gManager.get();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GameManager::Instance().gameType, GameType::Arcade);
    EXPECT_GT(grid->LevelTiles, 0) << "the new arena was laid out";
    EXPECT_EQ(GameManager::Instance().Score, grid->LevelTiles) << "the tiles-left score survived the restart";
    EXPECT_FALSE(flow.GameEnded) << "the panel restarted";
    EXPECT_TRUE(log.Contains("game started"));
}

TEST_F(MatchRoundTrip, ASecondReplayTapWhileItFadesIsIgnored) {
    LMF_GamePlay& flow = StartArcade();
    GameManager::Instance().GameLoose();
    flow.ReloadGame();
    Frames(2);
    flow.ReloadGame();
    Seconds(2);
    int started = 0;
    for (const auto& l : log.lines) started += l.text == "game started";
    EXPECT_EQ(started, 1);
    GridManager* grid = GameManager::Instance().gManager.get();
    ASSERT_NE(grid, nullptr);
    int neighbors = 0;
    for (const auto& c : grid->spawned) neighbors += c.role == "aiNeighbor" || c.role == "playerNeighbor";
    EXPECT_EQ(neighbors, 1);
}

}  // namespace
