#include <gtest/gtest.h>

#include "assembly/GamePlayScene.h"
#include "framework/GamePlayFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace {

class GamePlaySceneTest : public testsupport::GamePlayFixture {};

// The path a headless driver takes: load the scene, leave the menu for an arcade match, tap
// through the pointer, play, end; everything on the world's frames, routines and time.
TEST_F(GamePlaySceneTest, AnArcadeMatchRunsFromTheTapToTheSavedReward) {
    GameManager::Instance().InitializeGame();
    GamePlayScene::Register(world());
    world().Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
    EXPECT_EQ(GamePlayScene::Screen(world()), nullptr) << "the scene opens on the menu";
    GridManager* grid = GamePlayScene::Arena(world());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GameManager::Instance().gManager.get(), grid);

    ASSERT_TRUE(GamePlayScene::PlayArcade(world()));
    LMF_GamePlay* screen = GamePlayScene::Screen(world());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GameManager::Instance().GC.get(), screen);
    Seconds(1);
    ASSERT_GT(grid->LevelTiles, 0);
    EXPECT_EQ(screen->ScoreText->text(), std::to_string(grid->LevelTiles));
    EXPECT_FALSE(grid->GameStart);

    Tap(*screen->tapToPlay);
    GameSeconds(4.5);
    ASSERT_TRUE(grid->GameStart);

    GameManager::Instance().GameWin();
    GameSeconds(2);
    EXPECT_TRUE(Shown(screen->GameWinDialogue));
    EXPECT_EQ(folder->ReadSaveJson()["Sublevel"], 1);
}

}  // namespace
