/*
 * Fills a native view and can place it at a given point. BuildAd sets the content, and
 * CreateAdWithPosition calls it before Place, which moves the widget that Awake stored in
 * NativeObject.
 */
#include "house_ads/TovaniAdsNative.h"

namespace TovaniInteractive::TovaniAds {

void TovaniAdsNative::Awake() {
    Components = FindInterstitialData(gameObject());
    NativeObject = engine::Ref<engine::Widget>(gameObject().GetComponent<engine::Widget>());
}

void TovaniAdsNative::BuildAd(std::shared_ptr<const engine::Texture2D> adImage,
                              std::shared_ptr<const engine::Texture2D> adIcon, const std::string& name,
                              const std::string& promo, const std::string& url) {
    Show(Components.Icon, std::move(adIcon));
    Show(Components.AdImage, std::move(adImage));
    Show(Components.Name, name);
    Show(Components.PromoText, promo);
    ListenForClicks(Components.DownloadBtn.get());
    Fill(name, url);
}

void TovaniAdsNative::CreateAdWithPosition(float PosX, float PosY, std::shared_ptr<const engine::Texture2D> adImage,
                                           std::shared_ptr<const engine::Texture2D> adIcon, const std::string& name,
                                           const std::string& promo, const std::string& url) {
    BuildAd(std::move(adImage), std::move(adIcon), name, promo, url);
    Place(NativeObject.get(), PosX, PosY);
}

void TovaniAdsNative::Place(engine::Widget* rect, float x, float y) {
    // A view whose object has no Widget keeps its content and is simply not moved.
    if (!rect) return;
    // Both anchors go to the same point, replacing the template's own values, so that x and y
    // count from one fixed origin.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 0};
    rect->offset = {x, y};
}

}  // namespace TovaniInteractive::TovaniAds
