#pragma once

#include <functional>

#include "framework/AdPlacements.h"
#include "shared/SharedEnums.h"

/// What the gameplay screen asks of the ad gate, as replaceable calls.
///
/// The screen asks AdsManager (ThroughAdsManager, its default). WithoutAds() answers as a game
/// without an ad layer: requests are dropped and no rewarded video is ever available, so the
/// revive offer stays hidden. Tests put their own answers in.
struct GamePlayAdGate {
    /// Interstitial or house ad for a placement (pause, replay).
    std::function<void(const AdPlacements&)> ShowAds;
    std::function<void()> HideBanner;
    /// Asked on a loss: whether the revive offer can be made.
    std::function<bool()> IsRewardVideoAvailable;
    /// The revive button's request.
    std::function<void(TovaniInteractive::Shared::PlacementNames)> ShowRewardedVideo;

    /// The placement gate's own operations. The rewarded video is the gate's generic one: the
    /// placement is not passed on (the gate has no per-placement rewarded video).
    static GamePlayAdGate ThroughAdsManager();
    /// The answers of a game without an ad layer.
    static GamePlayAdGate WithoutAds();
};
