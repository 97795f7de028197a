#pragma once

#include <functional>

#include "house_ads/TovaniAdsView.h"
#include "platform/ui/Widget.h"
#include "platform/video/VideoPlayer.h"

namespace TovaniInteractive::TovaniAds {

/// The video house ad: plays a promoted app's clip with its name; a tap opens its store page.
/// While active, the end of each clip asks `onClipEnded` (the house-ads client) for the next
/// video in rotation, which is played in this same view. The view keeps one click listener
/// however many clips it chains, always opening the latest clip's link.
class TovaniAdsVideo : public TovaniAdsView {
public:
    TovaniAdsVideo() : TovaniAdsView(Shared::AdTypes::VIDEO) {}
    TovaniAdsVideo(const TovaniAdsVideo& o) : TovaniAdsView(o) {}
    engine::Ref<engine::Text> AppName;
    /// The video's root rectangle (the widget on the view's own object).
    engine::Ref<engine::Widget> VideoObject;
    /// Called with this view when its clip has ended; set by whoever made the view.
    std::function<void(TovaniAdsVideo*)> onClipEnded;

    /// Plays the local file `videoUrl` with `name` shown; false when it cannot be played.
    bool BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl);
    bool CreateAd(const std::string& videoUrl, const std::string& name, const std::string& appurl) {
        return BuildAd(videoUrl, name, appurl);
    }
    /// BuildAd, then the video's centre at screen pixel (PosX, PosY) from the lower-left corner.
    bool CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl, const std::string& name,
                              const std::string& appurl);
    engine::VideoPlayer* player() const { return player_.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::VideoPlayer> player_;
};

}  // namespace TovaniInteractive::TovaniAds
