#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/AdPlacements.h"
#include "framework/ScreenAdGate.h"
#include "platform/core/AsyncSceneLoad.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"
#include "platform/ui/Image.h"

enum class LoadingTypes { Bar = 0, Icon = 1 };

/// A loading scene's controller: after DelayTime seconds it loads the scene named by
/// NextSceneToLoad of GameManager in the background with activation held, fills the bar toward
/// the load's progress, and once the bar is nearly full and the load waits for activation it
/// fades and lets the new scene replace the loading scene. Shows the loading-screen ad.
///
/// Template form (component "LMF_LoadingScreen"): "DelayTime", "LoadingType" ("Bar" or
/// "Icon"), and child paths "LoadingBar", "LoadingBarFill" (an Image), "LoadingIcon".
class LMF_LoadingScreen : public engine::Component {
public:
    float DelayTime = 3;
    LoadingTypes LoadingType = LoadingTypes::Bar;
    engine::Ref<engine::GameObject> LoadingBar;
    engine::Ref<engine::Image> LoadingBarFill;
    engine::Ref<engine::GameObject> LoadingIcon;
    std::shared_ptr<engine::AsyncSceneLoad> Async;
    bool LevelLoadComplete = false;
    std::optional<AdPlacements> NativePlacement;  ///< Declared; the placement is read from the settings.

    void InitializeController();
    void InitializeAds();
    engine::Routine StartLevelLoad();
    engine::Routine ActivateLevel();

    /// One frame of the bar: the fill amount after a frame of `dt` scaled seconds at load
    /// progress `progress`. Below 0.8 it moves toward the progress by dt (at most all the way);
    /// from 0.8 it eases toward 1, closing 1 − e^(−5 dt) of the gap, so a long frame never
    /// jumps it to full. A frame of 0 s or less leaves it.
    static float NextFill(float fill, float progress, float dt);

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    ScreenAdGate& adGate() { return ScreenAdGate::For(world()); }
    std::string barPath_ = "LoadingBar", fillPath_ = "LoadingBar/Fill", iconPath_ = "LoadingIcon";
};
