#pragma once

#include <string>

#include "framework/AdPlacements.h"
#include "shared/SharedEnums.h"

/// The one door through which screens ask for ads. Static operations with no state of their
/// own: each decides from the project switches (LMFSettings), the placement's own switch, the
/// save record's RemoveAds and the mediation wrapper's state whether anything is shown, and
/// whether it is a network interstitial or a house ad.
///
/// "Wrapper ready" means: the Adweave instance exists (else the warning "Adweave Instance Not
/// Available !") and mediation has started (else "Adweave Instance Not Initialized !"), tested
/// in that order. Until then every request that needs the wrapper is dropped with the warning;
/// nothing is queued. The order of the tests differs between operations and is kept as it is
/// (docs/ads.md has the table). Log lines go through the framework log functions ("Lumenframe: ").
///
/// RemoveAds only goes from false to true (PermenantRemoveAds); then network interstitials,
/// banners and the house interstitial, conditional and native placements stop for good, while
/// rewarded videos, the house icon and the house video keep working. Main thread only.
class AdsManager {
public:
    AdsManager() = delete;

    /// Routes the placement by its type: Network, CrossPromo or Both (rotation), at the requests
    /// the authored rhythm lets through (LMFSettings' AdRhythms; the others log and show nothing).
    static void ShowAds(const AdPlacements& placementData);
    static void ShowAdvertisement(TovaniInteractive::Shared::PlacementNames placementName);
    /// A house interstitial; when none could be shown, a network one instead.
    static void ShowHouseAdvertisement(TovaniInteractive::Shared::PlacementNames placementName);
    /// House and network interstitials in rotation on the save record's counter: from 0 the
    /// counter runs 0..6 and then 1..6; house ads at 0 and 5, network ads at the others.
    static void ShowHouseAdvertisementConditional(TovaniInteractive::Shared::PlacementNames placementName);
    static void ShowBanner(TovaniInteractive::Shared::PlacementNames placementName);
    static void HideBanner();
    /// Whether a rewarded video can be shown now; false without a live wrapper.
    static bool IsRewardVideoAvailable();
    static void ShowRewardedVideo();
    /// The same for a named placement, which reaches the SDK (the revive asks at "LevelFailed").
    static void ShowRewardedVideoAt(TovaniInteractive::Shared::PlacementNames placementName);
    static void ShowCrosspromoIcon();
    static void HideCrosspromoIcon();
    static void ShowCrosspromoVideo();
    static void HideCrosspromoVideo();
    static void ShowCrosspromoNativeAd();
    static void HideCrosspromoNativeAd();
    static void SceneLoadEvent(const std::string& CurrentScene);
    static void SceneLoadEvent(const std::string& CurrentScene, int LevelIndex);
    static void LevelCompletedEvent(int levelIndex);
    static void LevelFailedEvent(int levelIndex);
    /// Hides the banner (with HideBanner's own tests), then sets RemoveAds and saves the record,
    /// whether or not mediation has started.
    static void PermenantRemoveAds();

    static bool IsAWAvailable();
    static bool IsAWInitialized();
};
