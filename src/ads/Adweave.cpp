/*
 * Drives one mediation SDK from a single component that survives scene loads. Control runs from
 * Awake through Initialize and the consent step to StartMediation, which subscribes the SDK events
 * and preloads the first banner and interstitial. From then on the request methods clear a loaded
 * flag, an SDK event sets it, and the show methods read it. The house-ad and analytics calls at
 * the end pass through to helpers created in StartMediation and do nothing without them.
 */
#include "ads/Adweave.h"

#include "ads/AWSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/Mediation.h"
#include "platform/sdk/SdkServices.h"
#include "shared/SharedUtils.h"

using namespace TovaniInteractive::Shared;

namespace {

/// The placement name the SDK is given for rewarded videos.
constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";

}  // namespace

Adweave* Adweave::Instance() { return Live::Get(); }

// The first component to claim the slot keeps running. A later copy destroys its object and
// returns with mediation_ still null, so the null tests in the other methods turn its banner,
// interstitial and rewarded calls into no-ops.
void Adweave::Awake() {
    if (!Live::Claim(*this)) {
        world().Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();
    mediation_ = &engine::sdk::SdkServices::MediationFor(world());
}

void Adweave::OnDestroy() {
    // A rejected copy never subscribed and leaves here. Only the live instance goes on to remove
    // its listeners.
    if (!mediation_ || Instance() != this) return;
    engine::sdk::Mediation& m = *mediation_;
    // The handlers capture this, so each one added in SubscribeHandlers needs its removal here;
    // one left behind would call into a destroyed component. A new subscription there needs a
    // matching line in this list.
    m.OnBannerLoaded.RemoveListener(this);
    m.OnBannerLoadFailed.RemoveListener(this);
    m.OnInterstitialReady.RemoveListener(this);
    m.OnInterstitialClosed.RemoveListener(this);
    m.OnRewardedVideoAvailabilityChanged.RemoveListener(this);
    m.OnRewardedVideoRewarded.RemoveListener(this);
}

void Adweave::Initialize() {
    // This flag is separate from IsInitialized because the player may take a while to answer the
    // dialogue. In that time mediation has not started, yet a second call must not add a second
    // consent component.
    if (initializeCalled_) {
        SharedUtils::ShowWarning_AW("Adweave is already initialised; ignoring the repeated call");
        return;
    }
    initializeCalled_ = true;
    InitializePrivacy();
}

void Adweave::InitializePrivacy() {
    AW_PrivacyConsent& privacy = gameObject().AddComponent<AW_PrivacyConsent>();
    // The reference is stored before the consent step runs, so that privacy() and the dialogue
    // calls already work while InitializePrivacy is executing.
    _Privacy = engine::Ref<AW_PrivacyConsent>(&privacy);
    privacy.InitializePrivacy();
}

void Adweave::ShowConsentDialogue() {
    if (auto* p = _Privacy.get()) p->ShowConsent();
}

void Adweave::HideConsentDialogue() {
    if (auto* p = _Privacy.get()) p->HideConsent();
}

void Adweave::StartMediation() {
    if (IsInitialized || !mediation_) return;
    // 1. Flag first, so nothing can start mediation twice.
    SharedUtils::ShowMessage_AW("Initializing Mediation!");
    IsInitialized = true;
    // 2.-4. Key and consent.
    SetMediationKey();
    // Consent is read from the preference and handed over before Init, so the SDK starts with the
    // player's choice already set. The dialogue must therefore have written the preference before
    // it closes.
    SetGDPRConsent();
    mediation_->SetConsent(ConsentGiven);
    // 5.-6. SDK start.
    if (AWSettings::GetValidation()) mediation_->ValidateIntegration();
    // Needs the key chosen by SetMediationKey above. Subscribing after this call loses no event,
    // because SDK events arrive in later frames and not inside the call.
    mediation_->Init(MED_KEY);
    // 7. Handlers: banner, interstitial, rewarded video.
    SubscribeHandlers();
    // 8. Preload.
    RequestBanner();
    RequestInterstitial();
    // 9.-10. House ads, analytics, attribution.
    StartCrosspromo();
    StartAnalytics();
}

// Apple has its own key; the other stores, and a stored value outside the enum, share the Google
// key.
void Adweave::SetMediationKey() {
    switch (AWSettings::GetPlatform()) {
        case Platforms::Apple: MED_KEY = AWSettings::GetMediationKey_Apple(); break;
        case Platforms::Google:
        case Platforms::Amazon:
        case Platforms::UDP:
        default: MED_KEY = AWSettings::GetMediationKey_Google(); break;
    }
}

// Only a stored 1 counts as consent. A stored 0 and a missing preference both give false, so a
// player who closed the dialogue without choosing is treated as not consenting.
void Adweave::SetGDPRConsent() { ConsentGiven = engine::PlayerPrefs::GetInt("ConsentGiven", 0) == 1; }

void Adweave::SubscribeHandlers() {
    engine::sdk::Mediation& m = *mediation_;
    m.OnBannerLoaded.AddListener(this, [this] { BannerAdLoadedEvent(); });
    m.OnBannerLoadFailed.AddListener(this, [this](const std::string& e) { BannerAdLoadFailedEvent(e); });
    m.OnInterstitialReady.AddListener(this, [this] { InterstitialAdReadyEvent(); });
    m.OnInterstitialClosed.AddListener(this, [this] { InterstitialAdClosedEvent(); });
    m.OnRewardedVideoAvailabilityChanged.AddListener(this,
                                                     [this](bool a) { RewardedVideoAvailabilityChangedEvent(a); });
    m.OnRewardedVideoRewarded.AddListener(this, [this](const std::string& p) { RewardedVideoAdRewardedEvent(p); });
}

void Adweave::StartCrosspromo() {
    SharedUtils::ShowMessage_AW("Initializing Crosspromo!");
    // Without an installed factory the pointer stays null, and the house-ad methods below answer
    // false or do nothing.
    if (CrossPromoFactory) _TovaniAds = CrossPromoFactory(gameObject());
    if (_TovaniAds) _TovaniAds->TovaniAdsInit();
}

void Adweave::StartAnalytics() {
    SharedUtils::ShowMessage_AW("Initializing Analytics !");
    AW_GameAnalytics& bridge = gameObject().AddComponent<AW_GameAnalytics>();
    _GameAnalytics = &bridge;
    bridge.InitializeAnalytics();
    // Reports the launch as a Start. Later returns from the background are reported as Resume by
    // OnApplicationPause.
    ReportAppOpen(false);
}

void Adweave::ReportAppOpen(bool resumed) {
    engine::sdk::SdkServices::AttributionFor(world()).Connect(
        AWSettings::GetAttributionApiKey(), resumed ? engine::sdk::AppOpen::Resume : engine::sdk::AppOpen::Start);
}

void Adweave::OnApplicationPause(bool paused) {
    // Pauses before mediation has started are ignored, so a Resume is never reported ahead of the
    // first Start.
    if (!IsInitialized || !mediation_) return;
    mediation_->SetPaused(paused);
    if (!paused) ReportAppOpen(true);
}

// ---- Banner ----

void Adweave::RequestBanner() {
    if (!mediation_) return;
    // Cleared on each request, so the flag describes the banner now being loaded and not the one
    // before it.
    isBannerLoaded = false;
    SharedUtils::ShowMessage_AW("Requesting Banner.");
    mediation_->LoadBanner(AWSettings::GetBannerSize(), AWSettings::GetBannerPosition());
}

// Not a plain query: when no banner is loaded, asking also sends a new load request.
bool Adweave::IsBannerAvailable() {
    if (isBannerLoaded) return true;
    RequestBanner();
    return false;
}

void Adweave::ShowBanner() {
    if (!mediation_) return;
    if (isBannerLoaded) {
        SharedUtils::ShowMessage_AW("Showing Banner.");
        mediation_->DisplayBanner();
        return;
    }
    RequestBanner();
    // Remembers the wish until BannerAdLoadedEvent. Setting it after the request is early enough,
    // since the loaded event cannot arrive inside that call.
    showBannerWhenLoaded_ = true;
}

void Adweave::HideBanner() {
    if (!mediation_) return;
    showBannerWhenLoaded_ = false;
    SharedUtils::ShowMessage_AW("Destroying Banner.");
    mediation_->DestroyBanner();
    // The destroyed banner cannot be shown again. This request also clears isBannerLoaded, so a
    // ShowBanner right after a hide waits for the new banner.
    RequestBanner();
}

void Adweave::BannerAdLoadedEvent() {
    SharedUtils::ShowMessage_AW("Banner Loaded.");
    // Must be set before the ShowBanner below, which would otherwise find no loaded banner and
    // request another one.
    isBannerLoaded = true;
    mediation_->HideBanner();  // a loaded banner stays hidden until ShowBanner
    // Subscribers run before the mark is tested, so one that calls HideBanner here clears the mark
    // and the banner stays off the screen.
    if (OnBannerAdLoaded.HasSubscribers()) OnBannerAdLoaded.Invoke();
    if (showBannerWhenLoaded_) {
        // Cleared before showing, so one early ShowBanner leads to one display and later loads
        // stay hidden.
        showBannerWhenLoaded_ = false;
        ShowBanner();
    }
}

void Adweave::BannerAdLoadFailedEvent(const std::string& error) {
    // Only logs. A mark left by ShowBanner stays set, so the next banner that loads is still
    // displayed.
    SharedUtils::ShowMessage_AW("Banner Failed to load: " + error);
}

// ---- Interstitial ----

void Adweave::RequestInterstitial() {
    if (!mediation_) return;
    isInterstitialLoaded = false;
    SharedUtils::ShowMessage_AW("Requesting Interstitial.");
    mediation_->LoadInterstitial();
}

// As with the banner, a negative answer also requests a load, so a later call can succeed.
bool Adweave::IsInterstitialAvailable() {
    if (isInterstitialLoaded) return true;
    RequestInterstitial();
    return false;
}

bool Adweave::ShowInterstitial() {
    if (!mediation_) return false;
    if (!isInterstitialLoaded) {
        // The false answer lets the caller fall back to something else, while this request
        // prepares an interstitial for a later attempt.
        RequestInterstitial();
        return false;
    }
    SharedUtils::ShowMessage_AW("Showing Interstitial.");
    isInterstitialLoaded = false;  // used up: a second show before the next load answers false
    mediation_->ShowInterstitial();
    return true;
}

void Adweave::InterstitialAdReadyEvent() {
    SharedUtils::ShowMessage_AW("Interstitial Loaded.");
    isInterstitialLoaded = true;
}

// Loads the next interstitial as soon as this one closes, to have it ready by the next show.
void Adweave::InterstitialAdClosedEvent() { RequestInterstitial(); }

// ---- Rewarded video ----

bool Adweave::IsRewardedVideoAvailable() { return mediation_ && mediation_->IsRewardedVideoAvailable(); }

void Adweave::ShowRewardedVideo() { ShowRewardedVideo(kRewardedPlacement); }

// Does nothing when the SDK has no video ready; unlike a banner, the request is not remembered. An
// empty placement is replaced by the default one.
void Adweave::ShowRewardedVideo(const std::string& placement) {
    if (!IsRewardedVideoAvailable()) return;
    SharedUtils::ShowMessage_AW("Showing RewardedVideo.");
    mediation_->ShowRewardedVideo(placement.empty() ? std::string(kRewardedPlacement) : placement);
}

void Adweave::RewardedVideoAvailabilityChangedEvent(bool available) {
    isRewardedVideoAvailable = available;
    SharedUtils::ShowMessage_AW("RewardedVideo Loaded.");
}

void Adweave::RewardedVideoAdRewardedEvent(const std::string& /*placement*/) {
    SharedUtils::ShowMessage_AW("RewardedVideo completed.");
    // Subscribers are not told the placement. Code that offers several rewards must remember for
    // itself which one the player asked for.
    if (OnRewardedVideoCompleted.HasSubscribers()) OnRewardedVideoCompleted.Invoke();
}

// ---- House ads ----

bool Adweave::IsCrossPromoInitialized() const { return _TovaniAds && _TovaniAds->FetchCompleted(); }

// The readiness test comes first in each of these methods because it also covers a null client;
// the short circuit keeps the call after it from dereferencing one.
bool Adweave::ShowCrosspromoIcon() { return IsCrossPromoInitialized() && _TovaniAds->ShowIcon(); }
bool Adweave::ShowCrosspromoBanner() { return IsCrossPromoInitialized() && _TovaniAds->ShowBanner(); }
bool Adweave::ShowCrosspromoInterstitial() { return IsCrossPromoInitialized() && _TovaniAds->ShowInterstitial(); }
bool Adweave::ShowCrosspromoVideo() { return IsCrossPromoInitialized() && _TovaniAds->ShowVideo(); }
bool Adweave::ShowCrosspromoNativeAd() { return IsCrossPromoInitialized() && _TovaniAds->ShowNativeAd(); }
bool Adweave::ShowCrosspromoVideoWithPosition(float PosX, float PosY) {
    return IsCrossPromoInitialized() && _TovaniAds->ShowVideoWithPosition(PosX, PosY);
}
bool Adweave::ShowCrosspromoNativeAdWithPosition(float PosX, float PosY) {
    return IsCrossPromoInitialized() && _TovaniAds->ShowNativeAdWithPosition(PosX, PosY);
}

void Adweave::HideCrosspromoIcon() { DestroyCrossPromo(AdTypes::ICON); }
void Adweave::HideCrosspromoBanner() { DestroyCrossPromo(AdTypes::BANNER); }
void Adweave::HideCrosspromoVideo() { DestroyCrossPromo(AdTypes::VIDEO); }
void Adweave::HideCrosspromoNativeAd() { DestroyCrossPromo(AdTypes::NATIVE); }

void Adweave::DestroyCrossPromo(AdTypes adtype) {
    // Needs only the client, not a completed fetch as the show methods do.
    if (_TovaniAds) _TovaniAds->DestroyAd(adtype);
}

// ---- Analytics relays ----

void Adweave::SceneLoadEvent(const std::string& LevelName) {
    if (AW_GameAnalytics* a = _GameAnalytics.get()) a->SceneLoadEvent(LevelName);
}
void Adweave::SceneLoadEvent(const std::string& LevelName, int LevelIndex) {
    if (AW_GameAnalytics* a = _GameAnalytics.get()) a->SceneLoadEvent(LevelName, LevelIndex);
}
void Adweave::LevelStartEvent(int LevelIndex) {
    // The bridge takes the level as text, so index 7 is sent as "7".
    if (AW_GameAnalytics* a = _GameAnalytics.get()) a->LevelStartEvent(std::to_string(LevelIndex));
}
void Adweave::LevelWinEvent(int LevelIndex) {
    if (AW_GameAnalytics* a = _GameAnalytics.get()) a->LevelWinEvent(std::to_string(LevelIndex));
}
void Adweave::LevelFailedEvent(int LevelIndex) {
    if (AW_GameAnalytics* a = _GameAnalytics.get()) a->LevelFailedEvent(std::to_string(LevelIndex));
}
void Adweave::CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) {
    if (AW_GameAnalytics* a = _GameAnalytics.get()) a->CrossPromoAdDisplayed(adType, ApplicationName);
}
void Adweave::CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) {
    if (AW_GameAnalytics* a = _GameAnalytics.get()) a->CrossPromoAdClicked(adType, ApplicationName);
}
