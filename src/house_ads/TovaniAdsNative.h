#pragma once

#include "house_ads/TovaniAdsView.h"
#include "platform/ui/Widget.h"

namespace TovaniInteractive::TovaniAds {

/// The native house ad: a card with the promoted app's picture, icon, name and a promotional
/// text, placed where the game asks; a tap opens the store page.
class TovaniAdsNative : public TovaniAdsView {
public:
    TovaniAdsNative() : TovaniAdsView(Shared::AdTypes::NATIVE) {}
    TovaniAdsNative(const TovaniAdsNative& o) : TovaniAdsView(o) {}
    InterstitialData Components;
    /// The card's root rectangle (the widget on the view's own object).
    engine::Ref<engine::Widget> NativeObject;
    void BuildAd(std::shared_ptr<const engine::Texture2D> adImage, std::shared_ptr<const engine::Texture2D> adIcon,
                 const std::string& name, const std::string& promo, const std::string& url);
    void CreateAd(std::shared_ptr<const engine::Texture2D> adImage, std::shared_ptr<const engine::Texture2D> adIcon,
                  const std::string& name, const std::string& promo, const std::string& url) {
        BuildAd(std::move(adImage), std::move(adIcon), name, promo, url);
    }
    /// BuildAd, then the card's centre at screen pixel (PosX, PosY) from the lower-left corner.
    void CreateAdWithPosition(float PosX, float PosY, std::shared_ptr<const engine::Texture2D> adImage,
                              std::shared_ptr<const engine::Texture2D> adIcon, const std::string& name,
                              const std::string& promo, const std::string& url);
    /// Puts `rect` with its pivot at screen pixel (x, y) from the lower-left corner.
    static void Place(engine::Widget* rect, float x, float y);

protected:
    void Awake() override;
};

}  // namespace TovaniInteractive::TovaniAds
