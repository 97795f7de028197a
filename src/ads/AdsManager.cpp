/*
 * Decides whether an ad request from the game may go ahead and passes it to the live Adweave
 * wrapper. ShowAds serves configured placements: it applies the project switch, the placement
 * switch and the ad rhythm, then branches by placement type into the same methods that can be
 * called directly. Requests to show interstitials, banners and native ads are dropped once the
 * save record says ads are removed; rewarded videos and the cross-promotion icon and video do not
 * look at that flag. Settings, record and wrapper are read anew at each call, so a change counts
 * from the next request on.
 */
#include "ads/AdsManager.h"

#include "ads/Adweave.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "platform/core/Log.h"
#include "shared/SharedUtils.h"

using namespace TovaniInteractive::Shared;

namespace {

std::string Name(PlacementNames placement) { return std::string(ToString(placement)); }

/// Both tests in order, stopping at the first that fails (so at most one warning).
bool WrapperReady() { return AdsManager::IsAWAvailable() && AdsManager::IsAWInitialized(); }

/// The save record's RemoveAds. Before the game has made its record there is nothing to
/// decide with, so requests that depend on it are dropped.
bool AdsRemoved() {
    const SaveData* save = SaveData::Instance();
    if (!save) {
        engine::Log::Warning("AdsManager: no save record yet; the ad request is dropped");
        return true;
    }
    return save->RemoveAds;
}

bool CrossPromoEnabled() { return LMFSettings::IsCrossPromoEnabled(); }

}  // namespace

bool AdsManager::IsAWAvailable() {
    if (Adweave::Instance()) return true;
    SharedUtils::ShowWarning_LMF("Adweave Instance Not Available !");
    return false;
}

bool AdsManager::IsAWInitialized() {
    // Normally asked only after IsAWAvailable; without a wrapper it counts as not started.
    const Adweave* wrapper = Adweave::Instance();
    if (wrapper && wrapper->IsInitialized) return true;
    SharedUtils::ShowWarning_LMF("Adweave Instance Not Initialized !");
    return false;
}

void AdsManager::ShowAds(const AdPlacements& placementData) {
    if (!LMFSettings::IsAdvertisementsEnabled())
        return SharedUtils::ShowWarning_LMF("Ads are turned off for this Project !");
    if (!placementData.Use) return SharedUtils::ShowMessage_LMF("Ads are turned off for this Placement !");
    // The rhythm is asked last, so requests refused by either switch above do not reach it.
    if (!LMFSettings::Instance().AdRhythms.Pass(placementData.PlacementName))
        return SharedUtils::ShowMessage_LMF("Ad rhythm: no ad at this request of " + Name(placementData.PlacementName));
    // There is no default case: a type outside these three ends here without an ad or a message.
    switch (placementData.PlacementType) {
        case PlacementTypes::Network: return ShowAdvertisement(placementData.PlacementName);
        case PlacementTypes::CrossPromo: return ShowHouseAdvertisement(placementData.PlacementName);
        case PlacementTypes::Both: return ShowHouseAdvertisementConditional(placementData.PlacementName);
    }
}

void AdsManager::ShowAdvertisement(PlacementNames placementName) {
    // AdsRemoved is tested first, so a player without ads causes no wrapper warnings. Once
    // WrapperReady has returned true, Adweave::Instance() is not null and can be dereferenced
    // below; the other methods rely on the same rule.
    if (AdsRemoved() || !WrapperReady()) return;
    SharedUtils::ShowMessage_LMF("Show Advertisement Called ----------> Placement Name : " + Name(placementName));
    Adweave::Instance()->ShowInterstitial();
}

void AdsManager::ShowHouseAdvertisement(PlacementNames placementName) {
    if (AdsRemoved() || !CrossPromoEnabled() || !WrapperReady()) return;
    // When the wrapper reports that no house ad was shown, the request falls back to a network ad,
    // and ShowAdvertisement repeats its own tests. The banner is hidden only after a house ad did
    // go up.
    if (!Adweave::Instance()->ShowCrosspromoInterstitial()) return ShowAdvertisement(placementName);
    HideBanner();
    SharedUtils::ShowMessage_LMF("Show CrossPromo Called ----------> Placement Name : " + Name(placementName));
}

void AdsManager::ShowHouseAdvertisementConditional(PlacementNames placementName) {
    if (AdsRemoved()) return;
    // With cross-promotion off the request becomes a network ad and the counter does not move.
    // ShowHouseAdvertisement, called directly, ends without an ad in that case.
    if (!CrossPromoEnabled()) return ShowAdvertisement(placementName);
    if (!WrapperReady()) return;
    // Dereferenced without a test because AdsRemoved() above returns true, and so ends the
    // request, when there is no record.
    SaveData& save = *SaveData::Instance();
    const int counter = save.TovaniAdsConditionalCounter;
    // Counter 0 gives a house ad, 1 to 4 network ads, 5 a house ad, and 6 a network ad before it
    // wraps to 1. It does not return to 0, so after the first request one in six tries a house ad.
    if (counter % 5 == 0) ShowHouseAdvertisement(placementName);
    else ShowAdvertisement(placementName);
    // The record may have been replaced meanwhile (never by an ad call); write to the live one.
    if (SaveData* live = SaveData::Instance()) {
        // The step starts from the value read before the ad call and is taken whether or not an ad
        // appeared. It is saved at once, so the sequence continues after a restart.
        live->TovaniAdsConditionalCounter = counter >= 6 ? 1 : counter + 1;
        LMF_SaveSystem::SaveProgress();
    }
}

void AdsManager::ShowBanner(PlacementNames placementName) {
    if (AdsRemoved() || !WrapperReady()) return;
    SharedUtils::ShowMessage_LMF("Show Banner Called ----------> Placement Name : " + Name(placementName));
    Adweave::Instance()->ShowBanner();
}

void AdsManager::HideBanner() {
    // RemoveAds is not consulted, so a banner already on screen can still be taken down after ads
    // were removed.
    if (!WrapperReady()) return;
    SharedUtils::ShowMessage_LMF("Hide Banner Called ---------->");
    Adweave::Instance()->HideBanner();
}

bool AdsManager::IsRewardVideoAvailable() {
    Adweave* wrapper = Adweave::Instance();
    // Tests the pointer itself instead of calling WrapperReady, so asking while there is no
    // wrapper logs no warning.
    return wrapper && wrapper->IsRewardedVideoAvailable();
}

void AdsManager::ShowRewardedVideo() {
    // No RemoveAds test here or in ShowRewardedVideoAt: a player who removed ads can still choose
    // to watch a video for a reward.
    if (!WrapperReady()) return;
    SharedUtils::ShowMessage_LMF("Rewarded Video Called ----------> Generic");
    Adweave::Instance()->ShowRewardedVideo();
}

void AdsManager::ShowRewardedVideoAt(PlacementNames placementName) {
    if (!WrapperReady()) return;
    SharedUtils::ShowMessage_LMF("Rewarded Video Called ----------> " + Name(placementName));
    Adweave::Instance()->ShowRewardedVideo(Name(placementName));
}

void AdsManager::ShowCrosspromoIcon() {
    // The wrapper is tested before the switch, so a missing wrapper is logged even with
    // cross-promotion off. The native ad methods test in the opposite order and stay silent then.
    if (!WrapperReady() || !CrossPromoEnabled()) return;
    SharedUtils::ShowMessage_LMF("Show Crosspromo Icon Called ---------->");
    Adweave::Instance()->ShowCrosspromoIcon();
}

void AdsManager::HideCrosspromoIcon() {
    if (!WrapperReady() || !CrossPromoEnabled()) return;
    SharedUtils::ShowMessage_LMF("Hide Crosspromo Icon Called ---------->");
    Adweave::Instance()->DestroyCrossPromo(AdTypes::ICON);
}

void AdsManager::ShowCrosspromoVideo() {
    if (!WrapperReady() || !CrossPromoEnabled()) return;
    SharedUtils::ShowMessage_LMF("Show Crosspromo Video Called ---------->");
    Adweave::Instance()->ShowCrosspromoVideo();
}

void AdsManager::HideCrosspromoVideo() {
    if (!WrapperReady() || !CrossPromoEnabled()) return;
    SharedUtils::ShowMessage_LMF("Hide Crosspromo Video Called ---------->");
    Adweave::Instance()->DestroyCrossPromo(AdTypes::VIDEO);
}

void AdsManager::ShowCrosspromoNativeAd() {
    if (AdsRemoved() || !CrossPromoEnabled() || !WrapperReady()) return;
    SharedUtils::ShowMessage_LMF("Show Crosspromo NativeAd Called ---------->");
    Adweave::Instance()->ShowCrosspromoNativeAd();
}

void AdsManager::HideCrosspromoNativeAd() {
    if (AdsRemoved() || !CrossPromoEnabled() || !WrapperReady()) return;
    SharedUtils::ShowMessage_LMF("Hide Crosspromo NativeAd Called ---------->");
    Adweave::Instance()->DestroyCrossPromo(AdTypes::NATIVE);
}

void AdsManager::SceneLoadEvent(const std::string& CurrentScene) {
    // Events are sent whatever RemoveAds says. While the wrapper is missing or not started they
    // are dropped with a warning, not kept for later.
    if (WrapperReady()) Adweave::Instance()->SceneLoadEvent(CurrentScene);
}

void AdsManager::SceneLoadEvent(const std::string& CurrentScene, int LevelIndex) {
    if (WrapperReady()) Adweave::Instance()->SceneLoadEvent(CurrentScene, LevelIndex);
}

void AdsManager::LevelCompletedEvent(int levelIndex) {
    if (WrapperReady()) Adweave::Instance()->LevelWinEvent(levelIndex);
}

void AdsManager::LevelFailedEvent(int levelIndex) {
    if (WrapperReady()) Adweave::Instance()->LevelFailedEvent(levelIndex);
}

void AdsManager::PermenantRemoveAds() {
    // Comes before the record is looked up, so the banner goes away even when the purchase cannot
    // be stored.
    HideBanner();
    SaveData* save = SaveData::Instance();
    if (!save) {
        engine::Log::Error("AdsManager: remove-ads bought before the save record exists; it cannot be kept");
        return;
    }
    // Set before SaveProgress so that the saved progress includes it. AdsRemoved() reads the same
    // field, so ad requests stop at once, without a restart.
    save->RemoveAds = true;
    LMF_SaveSystem::SaveProgress();
}
