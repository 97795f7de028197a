#include <iostream>

#include "Commands.h"
#include "game/GameComponents.h"
#include "game/GameManager.h"
#include "game/GamePlayScene.h"
#include "game/GridManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/links/Links.h"
#include "platform/render/RunWindowed.h"

int RunWindowedStart(const StartOptions& options) {
    OpenPlayerLog();
    RegisterGameComponents();
    engine::Links::SetLaunchEnabled(true);  // store and social buttons open the desktop's browser

    engine::World world;
    world.MakeActive();
    world.time().targetFrameRate = 60;
    GameManager::Instance().InitializeGame();
    GamePlayScene::Register(world);
    world.Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
    // Until the menus exist the game opens straight into an arcade match.
    if (GridManager* arena = GamePlayScene::Arena(world)) arena->StartArcade();

    engine::render::WindowOptions window;
    window.maxFrames = options.windowFrames;
    if (!options.screenshot.empty()) {
        window.screenshotPath = options.screenshot;
        window.screenshotAfterFrames = options.windowFrames > 0 ? options.windowFrames : 120;
    }
    return engine::render::RunWindowed(world, window);
}
