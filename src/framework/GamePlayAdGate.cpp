#include "framework/GamePlayAdGate.h"

GamePlayAdGate GamePlayAdGate::WithoutAds() {
    GamePlayAdGate gate;
    gate.ShowAds = [](const AdPlacements&) {};
    gate.HideBanner = [] {};
    gate.IsRewardVideoAvailable = [] { return false; };
    gate.ShowRewardedVideo = [](TovaniInteractive::Shared::PlacementNames) {};
    return gate;
}
