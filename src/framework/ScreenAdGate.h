#pragma once

#include <functional>

#include "framework/AdPlacements.h"
#include "shared/SharedEnums.h"

/// What the menus, the splash and the loading screen ask of the ad gate, as replaceable calls.
/// Ads() answers with AdsManager (which drops every request until mediation has started);
/// tests put recorders in.
struct ScreenAdGate {
    std::function<void(const AdPlacements&)> ShowAds;
    std::function<void(TovaniInteractive::Shared::PlacementNames)> ShowBanner;
    std::function<void()> HideBanner;
    std::function<void()> ShowCrosspromoVideo;
    std::function<void()> HideCrosspromoVideo;
    std::function<void()> ShowCrosspromoNativeAd;
    std::function<void()> HideCrosspromoNativeAd;

    /// The gate of the game: AdsManager.
    static ScreenAdGate Ads();
    /// The gate screens take when they are created: Ads() unless a test put its recorder here
    /// (it must put Ads() back).
    static ScreenAdGate& Default();
};
