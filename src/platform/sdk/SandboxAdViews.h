#pragma once

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/Mediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
class World;
}  // namespace engine

namespace engine::sdk {

/// The test ads of the mediation sandbox as UI widgets: a banner strip at the top or bottom of
/// the screen, a full-screen interstitial card with a close button, and a rewarded video with a
/// countdown, a progress bar and a close button. Each is a root object that survives scene
/// loads and is drawn above every panel (Widget::sortingOrder kOverlayOrder); the full-screen
/// ones take every press, so nothing behind them can be clicked while they show.
///
/// Only the look lives here; the sandbox decides what shows when. The close buttons call the
/// actions given at construction.
class SandboxAdViews {
public:
    static constexpr int kOverlayOrder = 1000;

    SandboxAdViews(World& world, std::function<void()> closeInterstitial, std::function<void()> closeRewarded);

    /// Builds (or rebuilds) the banner strip for this format and place; `visible` shows it.
    void ShowBanner(BannerSize size, BannerPosition position, bool visible);
    void SetBannerVisible(bool visible);
    void DestroyBanner();

    void ShowInterstitial();
    void DestroyInterstitial();

    void ShowRewardedVideo(float durationSeconds);
    /// Shows the countdown ("Reward in 3 s") and the bar, or "Reward earned" once earned.
    void UpdateRewardedVideo(float secondsLeft, float durationSeconds, bool earned);
    void DestroyRewardedVideo();

    /// The live widgets, or null when the ad is not shown.
    GameObject* banner() const { return banner_.get(); }
    GameObject* interstitial() const { return interstitial_.get(); }
    Button* interstitialCloseButton() const { return interstitialClose_.get(); }
    GameObject* rewardedVideo() const { return rewarded_.get(); }
    Button* rewardedCloseButton() const { return rewardedClose_.get(); }
    Text* rewardedCountdown() const { return countdown_.get(); }

private:
    GameObject& Root(const char* name);

    World& world_;
    std::function<void()> closeInterstitial_;
    std::function<void()> closeRewarded_;
    Ref<GameObject> banner_;
    Ref<GameObject> interstitial_;
    Ref<Button> interstitialClose_;
    Ref<GameObject> rewarded_;
    Ref<Button> rewardedClose_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
};

}  // namespace engine::sdk
