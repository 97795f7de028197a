#pragma once

#include "house_ads/TovaniAdsView.h"

namespace TovaniInteractive::TovaniAds {

/// The icon house ad: the promoted app's icon and name; a tap opens its store page.
class TovaniAdsIcon : public TovaniAdsView {
public:
    TovaniAdsIcon() : TovaniAdsView(Shared::AdTypes::ICON) {}
    TovaniAdsIcon(const TovaniAdsIcon& o) : TovaniAdsView(o) {}
    IconData Components;
    void CreateAd(std::shared_ptr<const engine::Texture2D> adIcon, const std::string& name, const std::string& url);

protected:
    void Awake() override { Components = FindIconData(gameObject()); }
};

}  // namespace TovaniInteractive::TovaniAds
