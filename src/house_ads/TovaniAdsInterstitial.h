#pragma once

#include "house_ads/TovaniAdsView.h"

namespace TovaniInteractive::TovaniAds {

/// The full-screen house ad: the promoted app's picture (also blurred-in as the background),
/// icon, name and a promotional text. Its close button fills up over kCloseSeconds of game
/// time and only then takes a tap; a tap anywhere on the download button opens the store page.
class TovaniAdsInterstitial : public TovaniAdsView {
public:
    static constexpr float kCloseSeconds = 3.0f;
    TovaniAdsInterstitial() : TovaniAdsView(Shared::AdTypes::INTERSTITIAL) {}
    TovaniAdsInterstitial(const TovaniAdsInterstitial& o) : TovaniAdsView(o) {}
    InterstitialData Components;
    /// Game seconds since the ad was filled, up to kCloseSeconds.
    float Timer = 0;
    void CreateAd(std::shared_ptr<const engine::Texture2D> adImage, std::shared_ptr<const engine::Texture2D> adIcon,
                  const std::string& name, const std::string& promo, const std::string& url);
    /// Destroys the view's object.
    void CloseInterstitial();

protected:
    void Awake() override { Components = FindInterstitialData(gameObject()); }
    void Update() override;
};

}  // namespace TovaniInteractive::TovaniAds
