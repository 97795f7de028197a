#pragma once

#include <functional>

#include "framework/AdPlacements.h"
#include "shared/SharedEnums.h"

namespace engine {
class Event;
}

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
    /// The revive button's request, at the screen's revive placement.
    std::function<void(TovaniInteractive::Shared::PlacementNames)> ShowRewardedVideo;
    /// Raised when a rewarded video has played to its end (the reward is earned); a video closed
    /// early or failing to show raises nothing. None: no video ever completes.
    engine::Event* RewardedVideoCompleted = nullptr;

    /// The placement gate's own operations; completions come from the mediation wrapper.
    static GamePlayAdGate ThroughAdsManager();
    /// The answers of a game without an ad layer.
    static GamePlayAdGate WithoutAds();
};
