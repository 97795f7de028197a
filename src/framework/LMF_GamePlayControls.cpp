// LMF_GamePlay: pause, resume, leave, replay, the revive button, and the sound call sites.
#include <string>

#include "framework/LMFSettings.h"
#include "framework/LMF_GamePlay.h"
#include "framework/LMF_InterfaceController.h"
#include "framework/LMF_SFXController.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/WidgetRefs.h"
#include "shared/SharedUtils.h"

using TovaniInteractive::Shared::SharedUtils;

using engine::SetActive;

namespace {

void WarnPlacementMissing(const char* placement) {
    SharedUtils::ShowWarning_LMF(std::string("Placement not defined for ") + placement + " in LMFSettings !");
}

/// Name of the main menu panel of the gameplay scene.
constexpr const char* kMainMenuPanel = "MainMenu";

}  // namespace

void LMF_GamePlay::PauseGame() {
    if (!PausePlacement) WarnPlacementMissing("PauseScreen");
    else if (adGate.ShowAds) adGate.ShowAds(*PausePlacement);
    ButtonPressedSFX();
    SetActive(PauseDialogue, true);
    ShowArcadeOnly(PauseDialogue.get(), 3);
    PauseMusicLoop();
    SetTimeScale(LMFSettings::GetPauseTimeScale());
}

void LMF_GamePlay::ResumeGame() {
    SetTimeScale(LMFSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    SetActive(PauseDialogue, false);
    ResumeMusicLoop();
}

void LMF_GamePlay::LoadMainMenu() {
    LMF_InterfaceController* ui = LMF_InterfaceController::Instance();
    const bool menuShown = ui ? (ui->ToggleSceneObjects(ui->GamePlay.get(), ui->MainMenu.get()), true)
                              : ShowMainMenuPanel();
    GameManager::Instance().gameType = GameType::None;
    for (GridManager* grid : world().FindObjectsOfType<GridManager>(true)) {
        grid->DisableEnvironment();
        world().Destroy(&grid->gameObject());
    }
    CreateGridManager();
    SetTimeScale(LMFSettings::GetDefaultTimeScale());
    ResumeMusicLoop();
    if (menuShown) return;
    // No menu to go back to: play on, as the menu's arcade button would, on the fresh arena.
    RestartGamePlayPanel();
    if (GridManager* grid = GameManager::Instance().gManager.get()) grid->StartArcade();
}

void LMF_GamePlay::ReloadGame() {
    // A second tap while the replay's fade still runs would start a second match on the same
    // fresh arena manager (laid out twice).
    if (LMF_InterfaceController::IsSwitching()) return;
    ShowGamePlayAd();
    // The default time scale first: without a fade the restarted countdown's pause time scale
    // must hold until the tap, as it does after a fade.
    SetTimeScale(LMFSettings::GetDefaultTimeScale());
    ResumeMusicLoop();
    if (LMF_InterfaceController* ui = LMF_InterfaceController::Instance()) ui->ReloadGamePlay();
    else RestartGamePlayPanel();
    StartCoroutine(Delay());
}

void LMF_GamePlay::Revive() {
    ButtonPressedSFX();
    if (!GameEnded || revived_) return;  // the offer is for a lost match, once
    reviveRequested_ = true;
    ListenForRewardedVideo();
    if (adGate.ShowRewardedVideo) adGate.ShowRewardedVideo(RevivePlacement);
}

void LMF_GamePlay::RewardedVideoCompleted() {
    if (!reviveRequested_) return;  // another screen's video, or the offer is gone
    reviveRequested_ = false;
    if (!GameEnded || revived_ || !GameManager::Instance().RevivePlayer()) return;
    ContinueRevived();
}

void LMF_GamePlay::ContinueRevived() {
    revived_ = true;
    GameEnded = false;
    StopCoroutine(looseLogic_);
    StopCoroutine(reviveCountdown_);
    for (auto* hidden : {&GameLooseDialogue, &ReviveButton, &RewardPanel}) SetActive(*hidden, false);
    ResumeMusicLoop();
    // The video covered the screen: the player taps to play on, and 3, 2, 1, "GO" lead back
    // into the match at the default time scale.
    if (EnableStartCounter) {
        SetActive(StartCounterObject, true);
        StartCoroutine(StartCounter());
        return;
    }
    SetTimeScale(LMFSettings::GetDefaultTimeScale());
    if (GridManager* grid = GameManager::Instance().gManager.get()) grid->GameStart = true;
}

void LMF_GamePlay::ShowGamePlayAd() {
    if (!MainMenuPlacement) WarnPlacementMissing("MainMenu");
    else if (adGate.ShowAds) adGate.ShowAds(*MainMenuPlacement);
}

engine::Routine LMF_GamePlay::Delay() {
    DestroyGridManager();
    co_await engine::WaitForSecondsRealtime{0.3f};
    engine::Log::Info("game started");
    if (GridManager* grid = GameManager::Instance().gManager.get()) grid->StartArcade();
}

void LMF_GamePlay::DestroyGridManager() {
    for (GridManager* grid : world().FindObjectsOfType<GridManager>(true)) world().Destroy(&grid->gameObject());
    CreateGridManager();
}

void LMF_GamePlay::CreateGridManager() {
    if (!gridManager) {
        engine::Log::Error("The gameplay screen has no arena manager template; no new arena manager");
        return;
    }
    // Its Awake registers it as GameManager's gManager.
    world().Instantiate(*gridManager, engine::Vector3::Zero(), engine::Quaternion::Identity(), nullptr);
}

// Without a panel switcher (a scene of the match screen alone): a root object "MainMenu" is
// shown directly when there is one.
bool LMF_GamePlay::ShowMainMenuPanel() {
    engine::GameObject* menu = nullptr;
    for (const auto& o : world().objects())
        if (o->IsAlive() && !o->parent() && o->name() == kMainMenuPanel) menu = o.get();
    if (!menu) return false;
    SetTimeScale(LMFSettings::GetDefaultTimeScale());
    gameObject().SetActive(false);
    menu->SetActive(true);
    return true;
}

void LMF_GamePlay::RestartGamePlayPanel() {
    // Hiding and showing the screen runs its activation again: reset match, new countdown.
    SetTimeScale(LMFSettings::GetDefaultTimeScale());
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

void LMF_GamePlay::ButtonPressedSFX() { PlaySingleSFX(SoundType::ButtonPressed); }

void LMF_GamePlay::PlayGamePlayMusic() {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    LMF_SFXController::Instance()->CrossFadeMusicLoop(SoundType::GamePlayMusic);
}

void LMF_GamePlay::PauseMusicLoop() {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    LMF_SFXController::Instance()->PauseMusicLoop();
}

void LMF_GamePlay::ResumeMusicLoop() {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    LMF_SFXController::Instance()->ResumMusicLoop();
}

void LMF_GamePlay::PlaySingleSFX(SoundType sound) {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    LMF_SFXController::Instance()->PlaySingleSFX(sound);
}
