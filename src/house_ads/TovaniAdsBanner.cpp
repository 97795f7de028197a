/*
 * Fills a banner view with one promoted app and wires its buttons. Awake looks up the widgets, so
 * it has to run before CreateAd uses them.
 */
#include "house_ads/TovaniAdsBanner.h"

#include "platform/core/World.h"

namespace TovaniInteractive::TovaniAds {

void TovaniAdsBanner::Awake() {
    Components = FindInterstitialData(gameObject());
    // A template without a close button gives null here, and no listener is added.
    if (engine::Button* close = Components.CloseBtn.get()) close->AddListener(this, [this] { CloseInterstitial(); });
}

void TovaniAdsBanner::CreateAd(std::shared_ptr<const engine::Texture2D> adIcon, const std::string& name,
                               const std::string& promo, const std::string& url) {
    Show(Components.Icon, std::move(adIcon));
    Show(Components.Name, name);
    Show(Components.PromoText, promo);
    ListenForClicks(Components.DownloadBtn.get());
    Fill(name, url);
}

void TovaniAdsBanner::CloseInterstitial() { world().Destroy(&gameObject()); }

}  // namespace TovaniInteractive::TovaniAds
