/*
 * Fills the full-screen view and holds its close button back until the delay has run. CreateAd
 * disables the button and resets Timer; Update then counts up and enables the button.
 */
#include "house_ads/TovaniAdsInterstitial.h"

#include "framework/LMFSettings.h"
#include "platform/core/World.h"

namespace TovaniInteractive::TovaniAds {

void TovaniAdsInterstitial::CreateAd(std::shared_ptr<const engine::Texture2D> adImage,
                                     std::shared_ptr<const engine::Texture2D> adIcon, const std::string& name,
                                     const std::string& promo, const std::string& url) {
    Show(Components.Icon, std::move(adIcon));
    // Both widgets share this picture, so the pointer is copied and not moved.
    Show(Components.AdBG, adImage);
    Show(Components.AdImage, adImage);
    Show(Components.Name, name);
    Show(Components.PromoText, promo);
    if (engine::Button* close = Components.CloseBtn.get()) close->interactable = false;
    Timer = 0;
    ListenForClicks(Components.DownloadBtn.get());
    if (engine::Button* close = Components.CloseBtn.get()) {
        // Removing the old listener first keeps a second CreateAd on the same view from adding
        // another.
        close->RemoveListener(this);
        close->AddListener(this, [this] { CloseInterstitial(); });
    }
    Fill(name, url);
}

float TovaniAdsInterstitial::CloseClockStep() const {
    const engine::Time& time = world().time();
    const bool paused = time.timeScale <= LMFSettings::GetPauseTimeScale();
    return paused ? time.unscaledDeltaTime : time.deltaTime;
}

void TovaniAdsInterstitial::Update() {
    engine::Image* fill = Components.CloseFill.get();
    // The frame that crosses the limit still returns early: 2.99 plus 0.02 gives 3.01, and the
    // button is enabled on the next Update.
    if (Timer < kCloseSeconds) {
        Timer += CloseClockStep();
        if (fill) fill->SetFillAmount(Timer / kCloseSeconds);
        return;
    }
    Timer = kCloseSeconds;
    if (fill) fill->SetFillAmount(1);
    if (engine::Button* close = Components.CloseBtn.get()) close->interactable = true;
}

void TovaniAdsInterstitial::CloseInterstitial() { world().Destroy(&gameObject()); }

}  // namespace TovaniInteractive::TovaniAds
