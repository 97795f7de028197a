/*
 * Runs the splash scene as a chain: Start subscribes to the game's initialised event and starts
 * the game, InitializeController answers the event with a coroutine, and the coroutine waits
 * before it loads the gameplay scene.
 */
#include "framework/LMF_SplashScreen.h"

#include <algorithm>
#include <string>

#include "framework/FadeSystem.h"
#include "framework/FrameworkEnums.h"
#include "framework/LMF_SFXController.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

void LMF_SplashScreen::Configure(const engine::Json& j) {
    engine::Read(j, "WaitTime", WaitTime);
    WaitTime = std::clamp(WaitTime, 1.0f, 10.0f);
}

void LMF_SplashScreen::Start() {
    world().time().targetFrameRate = kFrameRate;
    GameManager& game = GameManager::Instance();
    // Subscribed before InitializeGame, because an event raised inside that call would otherwise
    // be missed and the wait would not start.
    game.OnGameInitialized.Add(this, &LMF_SplashScreen::InitializeController);
    game.InitializeGame();
    if (game.IsSFXControllerAvailable())
        if (LMF_SFXController* sfx = LMF_SFXController::Instance()) sfx->PlaySingleSFX(SoundType::GameSplash);
}

void LMF_SplashScreen::InitializeController() {
    StartCoroutine(StartGame());
    // Unsubscribing keeps a later raise from starting a second wait and scene load.
    GameManager::Instance().OnGameInitialized.Remove(this, &LMF_SplashScreen::InitializeController);
}

engine::Routine LMF_SplashScreen::StartGame() {
    co_await engine::WaitForSeconds{WaitTime};
    LoadNextScene();
}

void LMF_SplashScreen::LoadNextScene() {
    const std::string scene(ToString(Scenes::GamePlay));
    if (FadeSystem* fader = FadeSystem::Instance()) fader->LoadScene(scene);
    else world().Service<engine::SceneManager>().LoadScene(scene);
}
