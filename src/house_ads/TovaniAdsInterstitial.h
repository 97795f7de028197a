#pragma once

#include "house_ads/TovaniAdsView.h"

namespace TovaniInteractive::TovaniAds {

/// The full-screen house ad: the promoted app's picture (also blurred-in as the background),
/// icon, name and a promotional text. Its close button fills up over kCloseSeconds and only
/// then takes a tap; a tap anywhere on the download button opens the store page.
///
/// The delay counts game time, except while the game is paused (the time scale at or below
/// the pause value of LMFSettings, as on the pause screen, before the tap to play or under the
/// consent dialogue): then it counts real time, so the ad can be closed after kCloseSeconds
/// of real time in every case instead of a hundred times that.
class TovaniAdsInterstitial : public TovaniAdsView {
public:
    static constexpr float kCloseSeconds = 3.0f;
    TovaniAdsInterstitial() : TovaniAdsView(Shared::AdTypes::INTERSTITIAL) {}
    TovaniAdsInterstitial(const TovaniAdsInterstitial& o) : TovaniAdsView(o) {}
    InterstitialData Components;
    /// Seconds counted towards the close delay since the ad was filled, up to kCloseSeconds.
    float Timer = 0;
    void CreateAd(std::shared_ptr<const engine::Texture2D> adImage, std::shared_ptr<const engine::Texture2D> adIcon,
                  const std::string& name, const std::string& promo, const std::string& url);
    /// Destroys the view's object.
    void CloseInterstitial();

protected:
    void Awake() override { Components = FindInterstitialData(gameObject()); }
    void Update() override;

private:
    /// This frame's share of the close delay: real time while paused, game time otherwise.
    float CloseClockStep() const;
};

}  // namespace TovaniInteractive::TovaniAds
