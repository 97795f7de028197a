#include "game/GamePlayScene.h"

#include "framework/LMF_GamePlay.h"

#include "game/GridManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace {

void Place(engine::World& world, const char* path) {
    if (const engine::Template* t = engine::Resources::LoadTemplate(path)) world.Instantiate(*t);
    else engine::Log::Error(std::string("The gameplay scene misses ") + path);
}

}  // namespace

void GamePlayScene::Register(engine::World& world) {
    world.Service<engine::SceneManager>().Register(kName, &GamePlayScene::Build);
}

void GamePlayScene::Build(engine::World& world) {
    // The sound controller before the screens that play through it; a copy that survived an
    // earlier load keeps playing and this one removes itself.
    Place(world, "TovaniInteractive/Lumenframe/SFXController");
    Place(world, "Game/Environment");
    Place(world, "Game/MainCamera");
    // The screen first: its activation resets the score that the arena's layout then adds to.
    Place(world, "Game/GamePlayScreen");
    Place(world, "Game/GridManager");
}

GridManager* GamePlayScene::Arena(engine::World& world) { return world.FindObjectOfType<GridManager>(); }

LMF_GamePlay* GamePlayScene::Screen(engine::World& world) { return world.FindObjectOfType<LMF_GamePlay>(); }
