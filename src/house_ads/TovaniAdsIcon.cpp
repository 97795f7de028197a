/*
 * Fills an icon view with one app's picture and name and its store link, using the widgets that
 * Awake stored in Components.
 */
#include "house_ads/TovaniAdsIcon.h"

namespace TovaniInteractive::TovaniAds {

void TovaniAdsIcon::CreateAd(std::shared_ptr<const engine::Texture2D> adIcon, const std::string& name,
                             const std::string& url) {
    Show(Components.Icon, std::move(adIcon));
    Show(Components.Name, name);
    ListenForClicks(Components.DownloadBtn.get());
    Fill(name, url);
}

}  // namespace TovaniInteractive::TovaniAds
