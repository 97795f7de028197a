#include "framework/ScreenAdGate.h"

#include "ads/AdsManager.h"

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

ScreenAdGate& ScreenAdGate::Default() {
    static ScreenAdGate gate = Ads();
    return gate;
}
