#pragma once

#include <functional>

#include "framework/AdPlacements.h"
#include "shared/SharedEnums.h"

namespace engine {
class World;
}

/// What the menus, the splash and the loading screen ask of the ad gate, as replaceable calls.
/// Ads() answers with AdsManager (which drops every request until mediation has started);
/// tests put recorders in a world's gate.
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
    /// The gate the screens of `world` use: Ads() unless a test put its recorder there. Each
    /// world has its own, so a recorder dies with the world it was put in.
    static ScreenAdGate& For(engine::World& world);
};
