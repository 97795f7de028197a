#pragma once

#include <functional>
#include <string>

#include "ads/AW_GameAnalytics.h"
#include "ads/AW_PrivacyConsent.h"
#include "ads/CrossPromoClient.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "shared/SharedEnums.h"

namespace engine::sdk {
class Mediation;
}

/// The game's wrapper around the ad-mediation SDK: starts mediation with the store's app key
/// and the player's consent, keeps the load state of one banner and one interstitial, shows
/// rewarded videos and tells subscribers when a reward is earned, starts the house-ads client
/// and the analytics bridge, reports app opens to the attribution SDK, and relays house-ad and
/// analytics calls. Screens reach it through the placement gate (AdsManager).
///
/// One live instance: the first Adweave becomes Instance and keeps its object across scene
/// loads; a later copy destroys its own object when it is created. The SDKs come from
/// engine::sdk::SdkServices (the desktop sandboxes unless a test installs others).
///
/// Start: Initialize (once) runs the consent step, whose first closing calls StartMediation
/// (once: IsInitialized is set first and never reset). All calls and SDK events run on the
/// main thread; SDK events arrive during frames, never inside the call that asked.
///
/// Banner cycle: requested -> loaded (kept hidden) -> displayed by ShowBanner -> destroyed by
/// HideBanner, which requests the next at once. ShowBanner before a banner has loaded marks
/// the banner to be displayed when it loads; HideBanner clears that mark, so a hidden banner
/// never comes back by itself. Interstitial cycle: requested -> ready -> shown (used up) ->
/// closed, which requests the next.
class Adweave : public engine::Component {
public:
    /// The live wrapper, or nullptr.
    static Adweave* Instance();

    /// A banner has finished loading. Subscribers are called in subscription order.
    static inline engine::Event OnBannerAdLoaded;
    /// The player has earned the reward of a rewarded video.
    static inline engine::Event OnRewardedVideoCompleted;

    /// Makes the house-ads client when mediation starts (the house-ads module installs it; with
    /// none installed there is no client and every house-ad show answers false). The client
    /// must outlive the wrapper; a component on `owner` does.
    static inline std::function<CrossPromoClient*(engine::GameObject& owner)> CrossPromoFactory;

    /// Set at the start of StartMediation; never reset.
    bool IsInitialized = false;
    /// Personalised-ads consent handed to the SDK: the preference "ConsentGiven" was 1.
    bool ConsentGiven = false;

    /// Starts the consent step, once per run (later calls are logged and ignored). Called by
    /// the project bootstrap when its project request has ended.
    void Initialize();
    /// Starts mediation, once: key, consent, integration check, SDK start, event handlers,
    /// banner and interstitial preload, house ads, analytics, attribution.
    void StartMediation();
    /// Shows or hides the consent dialogue (the main menu's privacy button); nothing happens
    /// before the consent step has built it.
    void ShowConsentDialogue();
    void HideConsentDialogue();
    AW_PrivacyConsent* privacy() const { return _Privacy.get(); }

    void RequestBanner();
    bool IsBannerAvailable();
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();
    bool IsInterstitialAvailable();
    /// Shows the loaded interstitial and returns true; without one, requests one and returns false.
    bool ShowInterstitial();
    bool IsRewardedVideoAvailable();
    /// Shows a rewarded video at the SDK's default placement.
    void ShowRewardedVideo();
    /// Shows a rewarded video reported to the SDK under `placement` (the revive's "LevelFailed").
    void ShowRewardedVideo(const std::string& placement);

    bool IsCrossPromoInitialized() const;
    bool ShowCrosspromoIcon();
    bool ShowCrosspromoBanner();
    /// True only when a house interstitial was put on the screen.
    bool ShowCrosspromoInterstitial();
    bool ShowCrosspromoVideo();
    bool ShowCrosspromoNativeAd();
    bool ShowCrosspromoVideoWithPosition(float PosX, float PosY);
    bool ShowCrosspromoNativeAdWithPosition(float PosX, float PosY);
    void HideCrosspromoIcon();
    void HideCrosspromoBanner();
    void HideCrosspromoVideo();
    void HideCrosspromoNativeAd();
    void DestroyCrossPromo(TovaniInteractive::Shared::AdTypes adtype);

    // Analytics relays to the bridge that StartMediation starts; dropped before mediation starts.
    void SceneLoadEvent(const std::string& LevelName);
    void SceneLoadEvent(const std::string& LevelName, int LevelIndex);
    void LevelStartEvent(int LevelIndex);
    void LevelWinEvent(int LevelIndex);
    void LevelFailedEvent(int LevelIndex);
    void CrossPromoAdDisplayed(TovaniInteractive::Shared::AdTypes adType, const std::string& ApplicationName);
    void CrossPromoAdClicked(TovaniInteractive::Shared::AdTypes adType, const std::string& ApplicationName);

    // State, for the gate and tests.
    bool bannerLoaded() const { return isBannerLoaded; }
    bool interstitialLoaded() const { return isInterstitialLoaded; }
    bool showBannerWhenLoaded() const { return showBannerWhenLoaded_; }
    CrossPromoClient* crossPromo() const { return _TovaniAds; }
    AW_GameAnalytics* analyticsBridge() const { return _GameAnalytics.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    /// The consent step: adds the consent component, whose region check ends in the first
    /// HideConsent, which starts mediation.
    void InitializePrivacy();
    void SetMediationKey();
    void SetGDPRConsent();
    void SubscribeHandlers();
    void StartCrosspromo();
    void StartAnalytics();
    void ReportAppOpen(bool resumed);

    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const std::string& error);
    void InterstitialAdReadyEvent();
    void InterstitialAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdRewardedEvent(const std::string& placement);

    using Live = engine::ProcessWide<Adweave>;

    bool isBannerLoaded = false;
    bool isInterstitialLoaded = false;
    bool isRewardedVideoAvailable = false;
    std::string MED_KEY;
    CrossPromoClient* _TovaniAds = nullptr;
    engine::Ref<AW_GameAnalytics> _GameAnalytics;
    engine::Ref<AW_PrivacyConsent> _Privacy;

    bool initializeCalled_ = false;
    bool showBannerWhenLoaded_ = false;
    engine::sdk::Mediation* mediation_ = nullptr;
};
