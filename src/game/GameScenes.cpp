/*
 * Registers three scenes with the world's SceneManager: splash and loading each instantiate one
 * template through a shared builder, while gameplay registers a builder of its own.
 */
#include "game/GameScenes.h"

#include <string>

#include "game/GamePlayScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace {

// The lambda keeps the pointer and not the text, so `path` must outlive the registration, as the
// string literals below do.
engine::SceneManager::Builder Single(const char* path) {
    return [path](engine::World& world) {
        if (const engine::Template* t = engine::Resources::LoadTemplate(path)) world.Instantiate(*t).SetName(t->name());
        else engine::Log::Error(std::string("The scene misses ") + path);
    };
}

}  // namespace

void GameScenes::Register(engine::World& world) {
    auto& scenes = world.Service<engine::SceneManager>();
    scenes.Register(kSplash, Single("Game/SplashScreen"), {[] { engine::Resources::LoadTemplate("Game/SplashScreen"); }});
    scenes.Register(kLoading, Single("Game/LoadingScreen"),
                    {[] { engine::Resources::LoadTemplate("Game/LoadingScreen"); }});
    GamePlayScene::Register(world);
}
