/*
 * Binds the screens' ad requests to AdsManager's static calls and keeps one such set per world
 * inside a world service, so replacing a call in one world leaves the others alone.
 */
#include "framework/ScreenAdGate.h"

#include "ads/AdsManager.h"
#include "platform/core/World.h"

ScreenAdGate ScreenAdGate::Ads() {
    ScreenAdGate gate;
    gate.ShowAds = [](const AdPlacements& p) { AdsManager::ShowAds(p); };
    gate.ShowBanner = [](TovaniInteractive::Shared::PlacementNames n) { AdsManager::ShowBanner(n); };
    gate.HideBanner = [] { AdsManager::HideBanner(); };
    gate.ShowCrosspromoVideo = [] { AdsManager::ShowCrosspromoVideo(); };
    gate.HideCrosspromoVideo = [] { AdsManager::HideCrosspromoVideo(); };
    gate.ShowCrosspromoNativeAd = [] { AdsManager::ShowCrosspromoNativeAd(); };
    gate.HideCrosspromoNativeAd = [] { AdsManager::HideCrosspromoNativeAd(); };
    return gate;
}

namespace {

struct WorldAdGate : engine::WorldService {
    explicit WorldAdGate(engine::World&) {}
    ScreenAdGate gate = ScreenAdGate::Ads();
};

}  // namespace

// Returns a reference into the world's service, so a call assigned through it stays for later
// callers; it must not outlive the world.
ScreenAdGate& ScreenAdGate::For(engine::World& world) { return world.Service<WorldAdGate>().gate; }
