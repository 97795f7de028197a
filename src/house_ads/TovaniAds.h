#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/CrossPromoClient.h"
#include "house_ads/CreativeCache.h"
#include "house_ads/CrossPromoRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Texture2D.h"
#include "shared/SharedEnums.h"

namespace engine {
class Template;
class GameObject;
}  // namespace engine

namespace TovaniInteractive::TovaniAds {

class TovaniAdsVideo;

/// The house-ads client: fetches the catalogue of the maker's other games from the backend,
/// keeps their creatives in numbered project folders under the data folder, and shows them as
/// icon, banner, interstitial, native and video house ads in rotation.
///
/// One pass per run: TovaniAdsInit → InitializeTovaniAds (projects and texts) →
/// ConfigureBaseAds (creatives) → DownloadAds (one at a time) → FetchCompleted. Any failure
/// ends the chain for this run. Until the catalogue is complete every show reports false.
class TovaniAds : public engine::Component, public CrossPromoClient {
public:
    static constexpr const char* kTemplateFolder = "TovaniInteractive/Adweave/TovaniAds/Templates/";
    /// The backend's creative folder, appended to the backend's base address.
    static constexpr const char* AdDownloadBaseLink = "/tovaniads/ads/";
    static constexpr const char* kProjectPath = "/tovaniads/scripts/fetchcpproject.php";
    static constexpr const char* kCreativePath = "/tovaniads/scripts/fetchcpadurl.php";

    /// Adds the client to `owner` (the ad layer's object); the wrapper's factory.
    static CrossPromoClient* AddTo(engine::GameObject& owner);

    std::vector<CrossPromoData> crossPromoData;
    std::vector<CrossPromoURL> crossPromoURLs;
    int currentIcon = -1, currentBanner = -1, currentInterstitial = -1, currentNative = -1, currentVideo = -1;
    int currentBannerProject = -1, currentInterstitialProject = -1, currentNativeProject = -1;
    const engine::Template* IconTemplate = nullptr;
    const engine::Template* BannerTemplate = nullptr;
    const engine::Template* InterstitialTemplate = nullptr;
    const engine::Template* NativeAdTemplate = nullptr;
    const engine::Template* VideoAdTemplate = nullptr;

    // CrossPromoClient
    void TovaniAdsInit() override;
    bool FetchCompleted() const override { return fetchCompleted_; }
    bool ShowIcon() override;
    bool ShowBanner() override;
    bool ShowInterstitial() override;
    bool ShowVideo() override;
    bool ShowNativeAd() override;
    bool ShowVideoWithPosition(float PosX, float PosY) override;
    bool ShowNativeAdWithPosition(float PosX, float PosY) override;
    void DestroyAd(Shared::AdTypes adtype) override;

    /// Deletes the project folders of projects not in crossPromoURLs.
    void CleanExtraAds();
    /// Loads the five view templates for the screen's orientation.
    void CacheAdTemplates();
    /// Advances the rotation of `adType` past `currentIndex` (wrapping to the first). Only
    /// entries whose creative is in the cache take a turn, and for the banner, interstitial and
    /// native ad only those of a project with a cached icon: a creative that never arrived (a
    /// failed or refused download) is passed over instead of giving a turn that shows nothing.
    void SelectNextAd(Shared::AdTypes adType, int currentIndex);

    /// The decoded first cached icon of `projectID`, or null.
    std::shared_ptr<const engine::Texture2D> GetIcon(int projectID) const;
    /// The decoded interstitial at currentInterstitial (the argument is not consulted), or null.
    std::shared_ptr<const engine::Texture2D> GetInterstitial(int ProjectID) const;
    /// A random promotional text of `ProjectID`, or "" when it has none.
    std::string GetPromoText(int ProjectID) const;

    /// The video chaining entry: the clip of `ended` finished, show the next one.
    bool ShowVideoAfter(TovaniAdsVideo* ended);

    CreativeCache cache() const;

private:
    engine::Routine InitializeTovaniAds();
    engine::Routine ConfigureBaseAds();
    engine::Routine DownloadAds();
    /// Takes an answer's creatives: unsafe paths refused, then those of projects with both an
    /// icon and an interstitial kept (the others warned, once per entry).
    void AcceptCreatives(const std::vector<CrossPromoURL>& answer);
    /// Whether the entry's creative is to be fetched: not in the cache (a cached file that fails
    /// its check is dropped first), and not refused as over the caps on an earlier try. A
    /// creative over a cap would be refused again on every start, at the cost of the player's
    /// data each time, so it is not asked for again while its link and the caps stay the same.
    bool NeedsDownload(const CrossPromoURL& entry, std::size_t capBytes) const;
    /// Checks a finished download at `incoming` and moves it to the entry's path, or removes it
    /// (remembering a refusal over the caps).
    void TakeDownload(const CrossPromoURL& entry, const std::filesystem::path& incoming, std::size_t capBytes);

    /// The first icon entry of `projectID` whose file is in the cache, or null.
    const CrossPromoURL* FirstCachedIcon(int projectID) const;
    /// The entry at a rotation position, or null.
    const CrossPromoURL* At(int position) const;
    /// Instantiates `t` as a new root object, or null without a template.
    engine::GameObject* CreateView(const engine::Template* t);
    bool ShowNative(bool positioned, float PosX, float PosY);

    bool fetchCompleted_ = false;
    engine::Ref<TovaniAdsVideo> videoView;
};

}  // namespace TovaniInteractive::TovaniAds
