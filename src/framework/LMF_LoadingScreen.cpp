#include "framework/LMF_LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "framework/ButtonBindings.h"
#include "framework/FadeSystem.h"
#include "framework/FrameworkEnums.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_SFXController.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/ui/WidgetRefs.h"
#include "shared/SharedUtils.h"

using engine::SetActive;
using engine::SetFill;
using TovaniInteractive::Shared::PlacementNames;
using TovaniInteractive::Shared::SharedUtils;

void LMF_LoadingScreen::Configure(const engine::Json& j) {
    engine::Read(j, "DelayTime", DelayTime);
    std::string type;
    if (engine::Read(j, "LoadingType", type)) LoadingType = type == "Icon" ? LoadingTypes::Icon : LoadingTypes::Bar;
    engine::Read(j, "LoadingBar", barPath_);
    engine::Read(j, "LoadingBarFill", fillPath_);
    engine::Read(j, "LoadingIcon", iconPath_);
}

void LMF_LoadingScreen::Awake() {
    LoadingBar = ResolvePath(gameObject(), barPath_, "LMF_LoadingScreen");
    if (engine::GameObject* fill = ResolvePath(gameObject(), fillPath_, "LMF_LoadingScreen"))
        LoadingBarFill = fill->GetComponent<engine::Image>();
    LoadingIcon = ResolvePath(gameObject(), iconPath_, "LMF_LoadingScreen");
}

void LMF_LoadingScreen::Start() {
    InitializeController();
    StartCoroutine(StartLevelLoad());
    InitializeAds();
}

void LMF_LoadingScreen::InitializeController() {
    SetActive(LoadingBar, false);
    SetActive(LoadingIcon, false);
    SetFill(LoadingBarFill, 0);
    engine::GameObject* shown = LoadingType == LoadingTypes::Icon ? LoadingIcon.get() : LoadingBar.get();
    if (shown) shown->SetActive(true);
}

void LMF_LoadingScreen::InitializeAds() {
    const std::optional<AdPlacements> placement = LMFSettings::GetPlacementByName(PlacementNames::LoadingScreen);
    if (placement && placement->Use) adGate().ShowAds(*placement);
    else SharedUtils::ShowWarning_LMF("Placement not defined for LoadingScreen in LMFSettings !");
    adGate().ShowCrosspromoNativeAd();
}

engine::Routine LMF_LoadingScreen::StartLevelLoad() {
    co_await engine::WaitForSeconds{DelayTime};
    const std::string scene(ToString(GameManager::Instance().NextSceneToLoad));
    Async = world().Service<engine::SceneManager>().LoadSceneAsync(scene);
    if (!Async) co_return;
    Async->allowSceneActivation = false;
    // A named awaitable: a temporary one with captures is destroyed twice by GCC 12 when the
    // routine is dropped while it waits (the scene change destroys this screen mid-wait).
    const engine::WaitUntil loaded{[load = Async] { return load->isDone(); }};
    co_await loaded;
}

float LMF_LoadingScreen::NextFill(float fill, float progress, float dt) {
    if (!(dt > 0.0f)) return fill;  // a paused, backward or broken frame moves nothing
    if (fill < 0.8f) return fill + (progress - fill) * std::min(dt, 1.0f);
    // The last stretch eases toward full by the same share per second however the frames
    // fall: 1 − e^(−5 dt) is what many short frames of 5 dt each add up to. The plain 5 dt,
    // cut at 1, jumped the bar to full in any frame of a fifth of a second or more (a hitch
    // as the load starts), whatever the load's own progress.
    if (fill != 1.0f) return fill + (1.0f - fill) * (1.0f - std::exp(-5.0f * dt));
    return fill;
}

void LMF_LoadingScreen::Update() {
    if (!Async || Async->isDone()) return;
    engine::Image* fill = LoadingBarFill.get();
    if (!fill) return;
    fill->SetFillAmount(NextFill(fill->fillAmount(), Async->progress(), world().time().deltaTime));
    if (fill->fillAmount() >= 0.98f && Async->progress() >= 0.9f && !LevelLoadComplete) {
        LevelLoadComplete = true;
        StartCoroutine(ActivateLevel());
    }
}

engine::Routine LMF_LoadingScreen::ActivateLevel() {
    GameManager& game = GameManager::Instance();
    if (game.NextSceneToLoad == Scenes::GamePlay && game.IsSFXControllerAvailable()) {
        if (LMF_SFXController* sfx = LMF_SFXController::Instance()) {
            sfx->Initialized = false;
            sfx->FadeSwitchAudio(sfx->SoundFadeDuration, LMF_SFXController::FadeType::Out, sfx->GamePlayMusic);
        }
    }
    adGate().HideCrosspromoNativeAd();
    adGate().HideBanner();
    if (FadeSystem* fader = FadeSystem::Instance()) fader->LoadScene(std::string());
    co_await engine::WaitForSeconds{1};
    if (Async) Async->allowSceneActivation = true;
    co_await engine::NextFrame{};
}
