// Rotation and the show operations of the house-ads client.
#include <system_error>

#include "house_ads/TovaniAds.h"
#include "house_ads/TovaniAdsBanner.h"
#include "house_ads/TovaniAdsIcon.h"
#include "house_ads/TovaniAdsInterstitial.h"
#include "house_ads/TovaniAdsNative.h"
#include "house_ads/TovaniAdsVideo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

using TovaniInteractive::Shared::AdTypes;
namespace fs = std::filesystem;

namespace TovaniInteractive::TovaniAds {

namespace {

/// The creative kind a format rotates over, or 0 for none.
int KindOf(AdTypes adType) {
    // Banners rotate over icon creatives and native cards over interstitial ones, but each format
    // keeps its own position. A 0 makes SelectNextAd return before it touches the rotation.
    switch (adType) {
        case AdTypes::ICON:
        case AdTypes::BANNER: return kIconKind;
        case AdTypes::INTERSTITIAL:
        case AdTypes::NATIVE: return kInterstitialKind;
        case AdTypes::VIDEO: return kVideoKind;
        default: return 0;
    }
}

/// The end-of-clip handler of a video view: the next video of `client`, while it lives.
std::function<void(TovaniAdsVideo*)> ChainTo(TovaniAds* client) {
    // A Ref is held instead of the bare pointer because a view can reach the end of its clip after
    // the client is gone; the chain then simply stops.
    return [ref = engine::Ref<TovaniAds>(client)](TovaniAdsVideo* ended) {
        if (TovaniAds* c = ref.get()) c->ShowVideoAfter(ended);
    };
}

template <class View>
void DestroyAll(engine::World& world) {
    for (View* v : world.FindObjectsOfType<View>(true)) world.Destroy(&v->gameObject());
}

}  // namespace

// Moves the format's position to the first usable entry after currentIndex, wrapping to the lowest
// usable one. An entry is usable when its kind matches and its file is cached. With usable entries
// 2, 5 and 7, index 5 gives 7 and index 7 gives 2. If nothing is usable the position stays as it
// was, so callers must still check what it points at.
void TovaniAds::SelectNextAd(AdTypes adType, int currentIndex) {
    const int kind = KindOf(adType);
    if (kind == 0) return;
    int* position = nullptr;
    int* project = nullptr;
    switch (adType) {
        case AdTypes::ICON: position = &currentIcon; break;
        case AdTypes::BANNER: position = &currentBanner, project = &currentBannerProject; break;
        case AdTypes::INTERSTITIAL: position = &currentInterstitial, project = &currentInterstitialProject; break;
        case AdTypes::NATIVE: position = &currentNative, project = &currentNativeProject; break;
        default: position = &currentVideo; break;
    }
    const auto select = [&](int i) {
        *position = i;
        if (project) *project = crossPromoURLs[static_cast<std::size_t>(i)].Project;
    };
    const CreativeCache files = cache();
    // The formats with a project slot later call GetIcon and fail without a picture, so entries
    // whose project has no cached icon are passed over here.
    const bool needsIcon = project != nullptr;
    int first = -1;
    for (int i = 0; i < static_cast<int>(crossPromoURLs.size()); ++i) {
        const CrossPromoURL& entry = crossPromoURLs[static_cast<std::size_t>(i)];
        if (entry.AdType != kind || !files.Has(entry.FileLink)) continue;
        if (needsIcon && !FirstCachedIcon(entry.Project)) continue;
        if (first < 0) first = i;
        if (i > currentIndex) {
            select(i);
            return;
        }
        // Runs for each usable entry up to currentIndex, so the position may rest on the first one
        // until a later entry replaces it. The comparison above is unaffected because currentIndex
        // is a copy, even when the caller passed the same field.
        if (*position != -1) select(first);  // wraps to the first once past the last
    }
}

// Turns a stored position into an entry; -1 or an index past the end of the list gives null. The
// pointer leads into crossPromoURLs and is good only while that list is unchanged.
const CrossPromoURL* TovaniAds::At(int position) const {
    if (position < 0 || position >= static_cast<int>(crossPromoURLs.size())) return nullptr;
    return &crossPromoURLs[static_cast<std::size_t>(position)];
}

engine::GameObject* TovaniAds::CreateView(const engine::Template* t) { return t ? &world().Instantiate(*t) : nullptr; }

const CrossPromoURL* TovaniAds::FirstCachedIcon(int projectID) const {
    const CreativeCache files = cache();
    for (const auto& entry : crossPromoURLs)
        if (entry.Project == projectID && entry.AdType == kIconKind && files.Has(entry.FileLink)) return &entry;
    return nullptr;
}

std::shared_ptr<const engine::Texture2D> TovaniAds::GetIcon(int projectID) const {
    const CrossPromoURL* icon = FirstCachedIcon(projectID);
    return icon ? CreativeCache::Decode(cache().PathOf(icon->FileLink)) : nullptr;
}

// Ignores its argument and reads the interstitial rotation, so it cannot serve ShowNative, which
// decodes its own entry's file.
std::shared_ptr<const engine::Texture2D> TovaniAds::GetInterstitial(int /*ProjectID*/) const {
    const CrossPromoURL* entry = At(currentInterstitial);
    return entry ? CreativeCache::Decode(cache().PathOf(entry->FileLink)) : nullptr;
}

std::string TovaniAds::GetPromoText(int ProjectID) const {
    for (const auto& data : crossPromoData) {
        if (data.Project != ProjectID) continue;
        if (data.PromoMessage.empty()) return {};
        // The pick is used directly as an index, so the upper bound must be exclusive: three
        // messages need a result of 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(data.PromoMessage.size()));
        return data.PromoMessage[static_cast<std::size_t>(pick)];
    }
    return {};
}

bool TovaniAds::ShowIcon() {
    if (!fetchCompleted_) return false;
    // The rotation moves on before the file is decoded, so after a picture that fails to decode
    // the next call tries the following usable entry.
    SelectNextAd(AdTypes::ICON, currentIcon);
    const CrossPromoURL* entry = At(currentIcon);
    if (!entry) return false;
    auto icon = CreativeCache::Decode(cache().PathOf(entry->FileLink));
    if (!icon) return false;
    // Created only after the picture has decoded, so a bad file leaves no empty card in the scene.
    engine::GameObject* o = CreateView(IconTemplate);
    TovaniAdsIcon* view = o ? o->GetComponent<TovaniAdsIcon>() : nullptr;
    if (!view) return false;
    view->CreateAd(std::move(icon), entry->Name, entry->DownloadLink);
    return true;
}

bool TovaniAds::ShowBanner() {
    if (!fetchCompleted_) return false;
    SelectNextAd(AdTypes::BANNER, currentBanner);
    const CrossPromoURL* entry = At(currentBanner);
    if (!entry) return false;
    // SelectNextAd set currentBannerProject together with the position, so the icon and promo text
    // belong to the same app as entry.
    auto icon = GetIcon(currentBannerProject);
    if (!icon) return false;
    engine::GameObject* o = CreateView(BannerTemplate);
    TovaniAdsBanner* view = o ? o->GetComponent<TovaniAdsBanner>() : nullptr;
    if (!view) return false;
    view->CreateAd(std::move(icon), entry->Name, GetPromoText(currentBannerProject), entry->DownloadLink);
    return true;
}

bool TovaniAds::ShowInterstitial() {
    if (!fetchCompleted_) return false;
    SelectNextAd(AdTypes::INTERSTITIAL, currentInterstitial);
    const CrossPromoURL* entry = At(currentInterstitial);
    if (!entry) return false;
    auto image = GetInterstitial(currentInterstitialProject);
    auto icon = GetIcon(currentInterstitialProject);
    // Both pictures are required before a view is created, whereas the promo text may be empty.
    if (!image || !icon) return false;
    engine::GameObject* o = CreateView(InterstitialTemplate);
    TovaniAdsInterstitial* view = o ? o->GetComponent<TovaniAdsInterstitial>() : nullptr;
    if (!view) return false;
    view->CreateAd(std::move(image), std::move(icon), entry->Name, GetPromoText(currentInterstitialProject),
                   entry->DownloadLink);
    return true;
}

bool TovaniAds::ShowNative(bool positioned, float PosX, float PosY) {
    if (!fetchCompleted_) return false;
    SelectNextAd(AdTypes::NATIVE, currentNative);
    const CrossPromoURL* entry = At(currentNative);
    if (!entry) return false;
    auto image = CreativeCache::Decode(cache().PathOf(entry->FileLink));
    auto icon = GetIcon(currentNativeProject);
    if (!image || !icon) return false;
    engine::GameObject* o = CreateView(NativeAdTemplate);
    TovaniAdsNative* view = o ? o->GetComponent<TovaniAdsNative>() : nullptr;
    if (!view) return false;
    const std::string promo = GetPromoText(currentNativeProject);
    if (positioned)
        view->CreateAdWithPosition(PosX, PosY, std::move(image), std::move(icon), entry->Name, promo,
                                   entry->DownloadLink);
    else view->BuildAd(std::move(image), std::move(icon), entry->Name, promo, entry->DownloadLink);
    return true;
}

bool TovaniAds::ShowNativeAd() { return ShowNative(false, 0, 0); }
bool TovaniAds::ShowNativeAdWithPosition(float PosX, float PosY) { return ShowNative(true, PosX, PosY); }

bool TovaniAds::ShowVideo() { return ShowVideoAfter(nullptr); }

// Starts the next video in the shared videoView, creating that view only when there is none. Both
// ShowVideo and the end-of-clip handler come through here.
bool TovaniAds::ShowVideoAfter(TovaniAdsVideo* /*ended*/) {
    if (!fetchCompleted_) return false;
    SelectNextAd(AdTypes::VIDEO, currentVideo);
    const CrossPromoURL* entry = At(currentVideo);
    // The cache is asked again because SelectNextAd keeps the old position when no video is
    // usable, and that file may be gone.
    if (!entry || !cache().Has(entry->FileLink)) return false;
    const std::string path = cache().PathOf(entry->FileLink).string();
    // Copies are taken because entry points into crossPromoURLs and would dangle if the list
    // changed while the view is created or started.
    const std::string name = entry->Name, link = entry->DownloadLink;
    bool created = false;
    if (!videoView) {
        engine::GameObject* o = CreateView(VideoAdTemplate);
        TovaniAdsVideo* view = o ? o->GetComponent<TovaniAdsVideo>() : nullptr;
        if (!view) return false;
        view->onClipEnded = ChainTo(this);
        videoView = engine::Ref<TovaniAdsVideo>(view);
        created = true;
    }
    if (videoView->BuildAd(path, name, link)) return true;
    // Only a view made in this call is removed; one that was already there stays when the next
    // clip cannot be played.
    if (created) world().Destroy(&videoView->gameObject());
    return false;
}

bool TovaniAds::ShowVideoWithPosition(float PosX, float PosY) {
    if (!fetchCompleted_) return false;
    SelectNextAd(AdTypes::VIDEO, currentVideo);
    const CrossPromoURL* entry = At(currentVideo);
    if (!entry) return false;
    // A positioned video gets a new view on each call and leaves videoView alone.
    engine::GameObject* o = CreateView(VideoAdTemplate);
    TovaniAdsVideo* view = o ? o->GetComponent<TovaniAdsVideo>() : nullptr;
    if (!view) return false;
    view->onClipEnded = ChainTo(this);
    if (view->CreateAdWithPosition(PosX, PosY, cache().PathOf(entry->FileLink).string(), entry->Name,
                                   entry->DownloadLink))
        return true;
    world().Destroy(o);
    return false;
}

// Views are looked up by type because the show functions, apart from ShowVideoAfter, keep no
// reference to what they create; several cards of one format go together.
void TovaniAds::DestroyAd(AdTypes adtype) {
    switch (adtype) {
        case AdTypes::ICON: DestroyAll<TovaniAdsIcon>(world()); break;
        case AdTypes::INTERSTITIAL: DestroyAll<TovaniAdsInterstitial>(world()); break;
        case AdTypes::NATIVE: DestroyAll<TovaniAdsNative>(world()); break;
        case AdTypes::VIDEO: DestroyAll<TovaniAdsVideo>(world()); break;
        case AdTypes::BANNER: DestroyAll<TovaniAdsBanner>(world()); break;
        default: break;
    }
}

}  // namespace TovaniInteractive::TovaniAds
