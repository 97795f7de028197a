/*
 * Builds the two ready-made sets of ad calls, one forwarding to the ad layer and one that does
 * nothing.
 */
#include "framework/GamePlayAdGate.h"

#include "ads/AdsManager.h"
#include "ads/Adweave.h"

GamePlayAdGate GamePlayAdGate::ThroughAdsManager() {
    GamePlayAdGate gate;
    gate.ShowAds = [](const AdPlacements& placement) { AdsManager::ShowAds(placement); };
    gate.HideBanner = [] { AdsManager::HideBanner(); };
    gate.IsRewardVideoAvailable = [] { return AdsManager::IsRewardVideoAvailable(); };
    gate.ShowRewardedVideo = [](TovaniInteractive::Shared::PlacementNames placement) {
        AdsManager::ShowRewardedVideoAt(placement);
    };
    // The gate only points at this event and does not own it.
    gate.RewardedVideoCompleted = &Adweave::OnRewardedVideoCompleted;
    return gate;
}

GamePlayAdGate GamePlayAdGate::WithoutAds() {
    GamePlayAdGate gate;
    // Each call gets an empty body because invoking an unset std::function throws; the completion
    // event stays null, so listeners must check it.
    gate.ShowAds = [](const AdPlacements&) {};
    gate.HideBanner = [] {};
    gate.IsRewardVideoAvailable = [] { return false; };
    gate.ShowRewardedVideo = [](TovaniInteractive::Shared::PlacementNames) {};
    return gate;
}
