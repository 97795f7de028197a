/*
 * Registers the splash and loading scenes with the scene manager and leaves the gameplay scene to
 * GamePlayScene. Each of the two gets a builder that places the sound controller and then one
 * screen.
 */
#include "assembly/GameScenes.h"

#include <string>

#include "assembly/GamePlayScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace {

constexpr const char* kSoundController = "TovaniInteractive/Lumenframe/SFXController";

void Place(engine::World& world, const char* path) {
    // A missing template is logged and skipped, so the rest of the scene is still built.
    if (const engine::Template* t = engine::Resources::LoadTemplate(path)) world.Instantiate(*t).SetName(t->name());
    else engine::Log::Error(std::string("The scene misses ") + path);
}

/// A screen scene: the sound controller (which survives into the next scene, where the copy
/// placed there removes itself), then the screen.
engine::SceneManager::Builder Screen(const char* path) {
    // Captures the bare pointer, so the path must outlive the registered builder, as the string
    // literals passed below do.
    return [path](engine::World& world) {
        Place(world, kSoundController);
        Place(world, path);
    };
}

}  // namespace

void GameScenes::Register(engine::World& world) {
    auto& scenes = world.Service<engine::SceneManager>();
    scenes.Register(kSplash, Screen("Game/SplashScreen"),
                    {[] { engine::Resources::LoadTemplate("Game/SplashScreen"); }});
    scenes.Register(kLoading, Screen("Game/LoadingScreen"),
                    {[] { engine::Resources::LoadTemplate("Game/LoadingScreen"); }});
    GamePlayScene::Register(world);
}
