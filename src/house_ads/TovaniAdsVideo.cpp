/*
 * Plays a promoted app's clip in a view and hands control back when it ends. Awake resolves the
 * widgets and player that BuildAd then uses, OnEnable hooks the player's end-of-clip event, and
 * that hook calls onClipEnded, whose owner may call BuildAd again on the same view. The display is
 * reported only when Play succeeds.
 */
#include "house_ads/TovaniAdsVideo.h"

#include "house_ads/TovaniAdsNative.h"

namespace TovaniInteractive::TovaniAds {

namespace {

engine::Button* FirstButton(engine::GameObject& root) {
    if (engine::Button* b = root.GetComponent<engine::Button>()) return b;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (engine::Button* b = FirstButton(*root.GetChild(i))) return b;
    return nullptr;
}

}  // namespace

void TovaniAdsVideo::Awake() {
    AppName = Find<engine::Text>(gameObject(), "AppName");
    VideoObject = engine::Ref<engine::Widget>(gameObject().GetComponent<engine::Widget>());
    player_ = engine::Ref<engine::VideoPlayer>(gameObject().GetComponent<engine::VideoPlayer>());
}

void TovaniAdsVideo::OnEnable() {
    if (engine::VideoPlayer* p = player_.get())
        p->loopPointReached.Add(this, [this] {
            // Read when the clip ends, so the handler may be assigned after the view has been
            // enabled.
            if (onClipEnded) onClipEnded(this);
        });
}

void TovaniAdsVideo::OnDisable() {
    if (engine::VideoPlayer* p = player_.get()) p->loopPointReached.Remove(this);
}

bool TovaniAdsVideo::BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl) {
    engine::VideoPlayer* p = player_.get();
    if (!p) return false;
    appURL = appurl;
    appName = name;
    p->url = videoUrl;
    Show(AppName, appName);
    const bool playing = p->Play();
    // Runs for each chained clip; ListenForClicks replaces the earlier listener, so one tap opens
    // one page.
    ListenForClicks(FirstButton(gameObject()));
    if (playing) Fill(name, appurl);
    return playing;
}

bool TovaniAdsVideo::CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl,
                                          const std::string& name, const std::string& appurl) {
    const bool playing = BuildAd(videoUrl, name, appurl);
    TovaniAdsNative::Place(VideoObject.get(), PosX, PosY);
    return playing;
}

}  // namespace TovaniInteractive::TovaniAds
