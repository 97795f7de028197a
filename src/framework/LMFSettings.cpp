/*
 * Holds the process-wide settings and gives static access to them. The first call to Instance()
 * loads the resource, and getters and overrides then work on that one object. Overrides change
 * only this object; the copies in SharedUtils follow when OverrideSharedData runs, so it has to be
 * called again after a change that should reach them.
 */
#include "framework/LMFSettings.h"

#include <memory>

#include "platform/app/Application.h"
#include "platform/links/Links.h"
#include "platform/resources/Resources.h"
#include "shared/SharedUtils.h"
#include "shared/StoreHosts.h"

using namespace TovaniInteractive::Shared;

namespace {

// A function-local static is created on first use, so the holder is ready even when settings are
// asked for during static initialisation elsewhere.
std::unique_ptr<LMFSettings>& Held() {
    static std::unique_ptr<LMFSettings> held;
    return held;
}

}  // namespace

LMFSettings& LMFSettings::Instance() {
    auto& held = Held();
    if (!held) {
        const auto j = engine::Resources::LoadJson(kResourcePath);
        // Defaults are held just like loaded values, so a missing resource is not looked for again
        // until ResetInstance.
        held = std::make_unique<LMFSettings>(j ? FromJson(*j) : LMFSettings{});
    }
    return *held;
}

void LMFSettings::ResetInstance() { Held().reset(); }

// The previous object is destroyed here, so references from Instance() or from the getters that
// return a string by reference must not be kept across this call or ResetInstance.
void LMFSettings::SetInstance(LMFSettings settings) { Held() = std::make_unique<LMFSettings>(std::move(settings)); }

const std::string& LMFSettings::GetSignature() { return Instance().UserSignature; }
int LMFSettings::GetProjectID() { return Instance().ProjectID; }
Platforms LMFSettings::GetPlatform() { return Instance().Platform; }
Brands LMFSettings::GetBrand() { return Instance().Brand; }
bool LMFSettings::IsAdvertisementsEnabled() { return Instance().EnableAdvertisements; }
bool LMFSettings::IsCrossPromoEnabled() { return Instance().EnableCrossPromo; }
bool LMFSettings::EnableFadeTransition() { return Instance().FadeTransition; }
float LMFSettings::GetDefaultTimeScale() { return Instance().DefaultTimeScale; }
float LMFSettings::GetPauseTimeScale() { return Instance().PauseTimeScale; }
int LMFSettings::GetPlayableLevels() { return Instance().PlayableLevels; }
bool LMFSettings::GetLockLevels() { return Instance().LockLevels; }
int LMFSettings::GetTotalPlayers() { return Instance().TotalPlayers; }
bool LMFSettings::GetLockPlayers() { return Instance().LockPlayers; }
const std::string& LMFSettings::GetFacebookURL() { return Instance().SocialMedia_Facebook; }
const std::string& LMFSettings::GetYoutubeURL() { return Instance().SocialMedia_Youtube; }
const std::string& LMFSettings::GetInstagramURL() { return Instance().SocialMedia_Instagram; }

// A present result is not necessarily a link: an unset field comes back as the text "Not Fetched".
// The return after the switch covers a Platform value outside the enumeration.
std::optional<std::string> LMFSettings::GetMoreGamesURL() {
    const LMFSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google: return s.MoreGames_Google;
        case Platforms::Apple: return s.MoreGames_Apple;
        case Platforms::Amazon: return s.MoreGames_Amazon;
        case Platforms::UDP: return std::nullopt;
    }
    return std::nullopt;
}

// Returns the stored link as it is; nothing is built here, so SetRateUsURLs must have run first if
// the link is to come from the bundle identifier.
std::optional<std::string> LMFSettings::GetRateUsURL() {
    const LMFSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google: return s.RateUs_Google;
        case Platforms::Apple: return s.RateUs_Apple;
        case Platforms::Amazon: return s.RateUs_Amazon;
        case Platforms::UDP: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<AdPlacements> LMFSettings::GetPlacementByName(PlacementNames placementName) {
    // When two entries share a name, the earlier one hides the later. The result is a copy, so a
    // later OverridePlacements does not change it.
    for (const auto& placement : Instance().AdPlacement)
        if (placement.PlacementName == placementName) return placement;
    return std::nullopt;
}

void LMFSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets, bool enableCrosspromo,
                                          bool enableLogs, CampaignType campaignType, CampaignType campaignOverride) {
    LMFSettings& s = Instance();
    s.EnableTestAds = enableTestAds;
    s.EnableAdvertisements = enableAdvertismenets;
    s.EnableCrossPromo = enableCrosspromo;
    s.EnableLogs = enableLogs;
    s.campaignType = campaignType;
    // The last argument lands in receiveUniversalAds, not in campaignType.
    s.receiveUniversalAds = campaignOverride;
}

void LMFSettings::OverridePlacements(std::vector<AdPlacements> placements) {
    // Replaces the whole list without merging; after an empty list GetPlacementByName finds
    // nothing.
    Instance().AdPlacement = std::move(placements);
}

void LMFSettings::OverrideSharedData() {
    const LMFSettings& s = Instance();
    SharedUtils::ProjectID = s.ProjectID;
    SharedUtils::Signature = s.UserSignature;
    SharedUtils::EnableLogs = s.EnableLogs;
    SharedUtils::TestAds = s.EnableTestAds;
    SharedUtils::Brand = s.Brand;
    SharedUtils::Platform = s.Platform;
    SharedUtils::Category = s.Category;
}

// Stored without a range check. PadPlayersData reads this number when it fills an empty save, so
// the real count has to be set before that.
void LMFSettings::SetTotalPlayers(int PlayersCount) { Instance().TotalPlayers = PlayersCount; }

// Writes to the object it is called on, not to the held instance, and overwrites any rate links
// already there. AppleID must be set first: "123" ends the Apple link in "/id123".
void LMFSettings::SetRateUsURLs() {
    const StoreHosts& hosts = StoreHosts::Current();
    // Encoding keeps a character such as "&" from starting another query parameter.
    const std::string bundle = engine::Links::EncodeComponent(engine::Application::bundleIdentifier());
    RateUs_Google = "https://" + hosts.GooglePlay + "/store/apps/details?id=" + bundle;
    RateUs_Amazon = "https://" + hosts.AmazonAppstore + "/gp/mas/dl/android?p=" + bundle;
    RateUs_Apple = "https://" + hosts.AppleAppStore + "/us/app/id" + engine::Links::EncodeComponent(AppleID);
}
