// The match screen's score panel reads for the player's side.

#include "game/ScoreCaption.h"

#include <gtest/gtest.h>

#include "framework/GamePlayFixture.h"
#include "game/GameManager.h"

namespace {

using GamePlayScore = testsupport::GamePlayFixture;

// The side picks both the caption and which of the two numbers shows. The Neighbor has two rows, 3
// and 1, so the number has to follow PlayerLeft.
TEST_F(GamePlayScore, TheScorePanelCountsTilesForARunnerAndRunnersLeftForTheNeighbor) {
    struct Case {
        PlayerType side;
        int runnersLeft;
        const char* caption;
        bool tilesShown;
    };
    const Case cases[] = {
        {PlayerType::Runner, 3, "TILES LEFT", true},
        {PlayerType::Neighbor, 3, "RUNNERS LEFT", false},
        {PlayerType::Neighbor, 1, "RUNNERS LEFT", false},
    };
    GridManager& grid = MakeGrid();
    LMF_GamePlay& screen = OpenScreen();
    // 42 matches no runner count in the table, so finding it in ScoreText after each case shows
    // that PlayerLeft has not been written there.
    GameManager::Instance().UpdateScore(42);
    const ScoreCaption* panel = screen.ScorePanel->GetComponent<ScoreCaption>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->caption && panel->tilesText && panel->runnersText);
    // One grid and one screen serve all the cases, so the panel has to switch over by itself
    // within a frame of the side changing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + std::string(" with ") + std::to_string(c.runnersLeft));
        grid.playerType = c.side;
        grid.PlayerLeft = c.runnersLeft;
        Frames(1);
        EXPECT_EQ(panel->caption->text(), c.caption);
        EXPECT_EQ(panel->tilesText->gameObject().activeInHierarchy(), c.tilesShown);
        EXPECT_EQ(panel->runnersText->gameObject().activeInHierarchy(), !c.tilesShown);
        if (!c.tilesShown) {
            EXPECT_EQ(panel->runnersText->text(), std::to_string(c.runnersLeft));
        }
        EXPECT_EQ(screen.ScoreText->text(), "42") << "the tiles-left score itself is kept as it is";
    }
}

}  // namespace
