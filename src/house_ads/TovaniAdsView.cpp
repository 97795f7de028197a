/*
 * Gives the house-ad views their shared plumbing: widget lookup by name, display and click
 * reports, and the tap that opens the store page. Fill stores the link and name that OpenURL reads
 * at the tap. Both reports are skipped when there is no Adweave instance.
 */
#include "house_ads/TovaniAdsView.h"

#include "ads/Adweave.h"
#include "platform/links/Links.h"

namespace TovaniInteractive::TovaniAds {

engine::GameObject* TovaniAdsView::FindInTree(engine::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (engine::GameObject* found = FindInTree(*root.GetChild(i), name)) return found;
    return nullptr;
}

IconData TovaniAdsView::FindIconData(engine::GameObject& root) {
    return {Find<engine::Text>(root, "Name"), Find<engine::RawImage>(root, "Icon"),
            Find<engine::Button>(root, "DownloadBtn")};
}

InterstitialData TovaniAdsView::FindInterstitialData(engine::GameObject& root) {
    // Values are matched by position, so this order must follow InterstitialData; swapping two
    // widgets of the same type would still compile.
    return {Find<engine::Text>(root, "Name"),        Find<engine::Text>(root, "PromoText"),
            Find<engine::RawImage>(root, "Icon"),    Find<engine::RawImage>(root, "AdBG"),
            Find<engine::RawImage>(root, "AdImage"), Find<engine::Button>(root, "CloseBtn"),
            Find<engine::Image>(root, "CloseFill"),  Find<engine::Button>(root, "DownloadBtn")};
}

void TovaniAdsView::Fill(const std::string& name, const std::string& url) {
    appURL = url;
    appName = name;
    if (Adweave* ads = Adweave::Instance()) ads->CrossPromoAdDisplayed(format_, appName);
}

void TovaniAdsView::ListenForClicks(engine::Button* button) {
    if (!button) return;
    // Removing first keeps a single listener when a view is filled again; the lambda reads appURL
    // at the tap, so the latest link opens.
    button->RemoveListener(this);
    button->AddListener(this, [this] { OpenURL(); });
}

void TovaniAdsView::OpenURL() {
    engine::Links::OpenURL(appURL);
    if (Adweave* ads = Adweave::Instance()) ads->CrossPromoAdClicked(format_, appName);
}

void TovaniAdsView::Show(const engine::Ref<engine::RawImage>& image, std::shared_ptr<const engine::Texture2D> texture) {
    if (engine::RawImage* r = image.get()) r->texture = std::move(texture);
}

void TovaniAdsView::Show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace TovaniInteractive::TovaniAds
