#pragma once

#include <string>

#include "platform/sdk/SdkEvent.h"

namespace engine::sdk {

/// Banner formats of the mediation SDK. Sizes in points: Banner 320 x 50, Large 320 x 90,
/// Rectangle 300 x 250, Smart the whole screen width x 50 (90 on screens at least 720 wide).
enum class BannerSize { Banner, Large, Rectangle, Smart };

/// Where the banner sits; the numbers are the SDK's own.
enum class BannerPosition { Top = 1, Bottom = 2 };

/// An ad-mediation SDK: one banner, one interstitial and rewarded videos, with the consent the
/// player gave. Calls return at once; every outcome arrives later as an event, on the main
/// thread, during a frame (never inside the call that caused it).
///
/// Lifecycle: SetConsent and ValidateIntegration may come before Init; loads and shows before
/// Init fail (a load reports a failure event, a show does nothing). Rewarded videos are loaded
/// by the SDK itself from Init on and reported through OnRewardedVideoAvailabilityChanged.
class Mediation {
public:
    virtual ~Mediation() = default;

    /// The player's consent to personalised ads.
    virtual void SetConsent(bool consent) = 0;
    /// Checks the SDK's integration and logs what it finds.
    virtual void ValidateIntegration() = 0;
    /// Starts the SDK with the app's key. The key is a secret of the build: implementations
    /// never log it.
    virtual void Init(const std::string& appKey) = 0;

    /// Loads a banner (replacing any banner there is); it is displayed as soon as it loads,
    /// like the SDK's own banners, unless HideBanner comes first.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    /// Shows the loaded interstitial; without one, OnInterstitialShowFailed follows.
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    /// Shows a rewarded video; without one, OnRewardedVideoShowFailed follows.
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    /// The application was paused (true) or resumed (false).
    virtual void SetPaused(bool paused) = 0;

    // Events. Errors are the SDK's description of what went wrong, as text.
    SdkEvent<> OnBannerLoaded;
    SdkEvent<const std::string&> OnBannerLoadFailed;
    SdkEvent<> OnInterstitialReady;
    SdkEvent<const std::string&> OnInterstitialLoadFailed;
    SdkEvent<> OnInterstitialOpened;
    SdkEvent<> OnInterstitialClosed;
    SdkEvent<const std::string&> OnInterstitialShowFailed;
    SdkEvent<bool> OnRewardedVideoAvailabilityChanged;
    SdkEvent<> OnRewardedVideoOpened;
    /// The player watched to the end and earned the reward; the placement is the one shown.
    SdkEvent<const std::string&> OnRewardedVideoRewarded;
    SdkEvent<> OnRewardedVideoClosed;
    SdkEvent<const std::string&> OnRewardedVideoShowFailed;
};

const char* ToString(BannerSize size);
const char* ToString(BannerPosition position);

}  // namespace engine::sdk
