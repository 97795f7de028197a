#include <gtest/gtest.h>

#include <filesystem>

#include "assembly/GamePlayScene.h"
#include "framework/GamePlayFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "support/TempFolder.h"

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

// `simulate` parses the scene's templates once before forking its matches: after
// PreloadTemplates no match reads a template file, and the match screen still starts hidden
// while the parsed template it was placed from stays as authored.
TEST_F(GamePlaySceneTest, ASceneBuiltFromPreloadedTemplatesReadsNoTemplateFile) {
    namespace fs = std::filesystem;
    testsupport::TempFolder copy("preloaded-scene");
    fs::copy(TILECHASE_RESOURCES, copy.path(), fs::copy_options::recursive);
    struct UseRoot {
        explicit UseRoot(const std::filesystem::path& p) { engine::Resources::SetRoot(p); }
        ~UseRoot() { engine::Resources::SetRoot(TILECHASE_RESOURCES); }
    } useCopy(copy.path());
    GamePlayScene::PreloadTemplates();
    for (const auto& entry : fs::directory_iterator(copy.path() / "Game"))
        if (entry.path().filename() != "PhysicsLayers.json") fs::remove(entry.path());
    fs::remove(copy.path() / "TovaniInteractive/Lumenframe/SFXController.json");

    GameManager::Instance().InitializeGame();
    GamePlayScene::Register(world());
    world().Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
    for (const auto& line : log.lines)
        EXPECT_EQ(line.text.find("misses"), std::string::npos) << line.text;
    auto placed = [&](const std::string& name) -> const engine::GameObject* {
        for (const auto& o : world().objects())
            if (o->IsAlive() && !o->parent() && o->name() == name) return o.get();
        return nullptr;
    };
    for (const char* name : {"Interface", "MainMenu", "GamePlay"}) EXPECT_NE(placed(name), nullptr) << name;
    ASSERT_NE(placed("GamePlay"), nullptr);
    EXPECT_FALSE(placed("GamePlay")->activeSelf()) << "the match screen waits for a match";
    const engine::Template* screen = engine::Resources::LoadTemplate("Game/GamePlayScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->nodes().front().active) << "the cached template is left as authored";
}

}  // namespace
