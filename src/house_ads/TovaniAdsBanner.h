#pragma once

#include "house_ads/TovaniAdsView.h"

namespace TovaniInteractive::TovaniAds {

/// The banner house ad: icon, name and a promotional text in a strip; a tap opens the store
/// page, the template's close button (when it has one) takes it down.
class TovaniAdsBanner : public TovaniAdsView {
public:
    TovaniAdsBanner() : TovaniAdsView(Shared::AdTypes::BANNER) {}
    TovaniAdsBanner(const TovaniAdsBanner& o) : TovaniAdsView(o) {}
    InterstitialData Components;
    void CreateAd(std::shared_ptr<const engine::Texture2D> adIcon, const std::string& name, const std::string& promo,
                  const std::string& url);
    /// Destroys the view's object.
    void CloseInterstitial();

protected:
    void Awake() override;
};

}  // namespace TovaniInteractive::TovaniAds
