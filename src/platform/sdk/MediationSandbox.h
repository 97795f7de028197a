#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WorldService.h"
#include "platform/sdk/Mediation.h"
#include "platform/sdk/MediationSandboxConfig.h"
#include "platform/sdk/SandboxAdViews.h"

namespace engine {
class World;
}

namespace engine::sdk {

/// The desktop stand-in for the ad-mediation SDK, in the manner of the vendors' test mode: it
/// answers from its configuration (fill, load latency, errors), records every call, and shows
/// its test ads as widgets of the world's UI (SandboxAdViews), so the window draws them and a
/// headless test clicks them like any button.
///
/// Time is the world's real (unscaled) frame time, frozen while the app is paused: ads play on
/// while the game's time scale is lowered, as they do on a phone. Outcomes are delivered in
/// FrameStep, once a frame before Update, in the order they fell due: never inside the call
/// that caused them. Closing an ad (its button) raises its events at once.
///
///   banner:       LoadBanner -> (latency) OnBannerLoaded, shown unless hidden, | OnBannerLoadFailed
///   interstitial: LoadInterstitial -> (latency) OnInterstitialReady | OnInterstitialLoadFailed;
///                 ShowInterstitial -> card shown, OnInterstitialOpened; close -> OnInterstitialClosed
///   rewarded:     Init -> (latency) OnRewardedVideoAvailabilityChanged(true) | (false, retry later);
///                 ShowRewardedVideo -> availability(false), OnRewardedVideoOpened, countdown;
///                 countdown over -> OnRewardedVideoRewarded; close -> OnRewardedVideoClosed and
///                 the next video loads. Closed before the end: no reward.
///
/// A request of a format replaces that format's pending request. Main thread only.
class MediationSandbox : public WorldService, public Mediation {
public:
    static constexpr ServicePhase kPhase = ServicePhase::Delivery;

    explicit MediationSandbox(World& world);
    ~MediationSandbox() override;

    /// Replaces the configuration; requests already pending keep the outcome they were given.
    void Configure(MediationSandboxConfig config) { config_ = std::move(config); }
    const MediationSandboxConfig& config() const { return config_; }

    // Mediation.
    void SetConsent(bool consent) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(const std::string& placement) override;
    void SetPaused(bool paused) override;

    void FrameStep(float dt) override;

    /// One recorded call: the operation's name and its arguments as text (never a key).
    struct Call {
        std::string name;
        std::string detail;
        bool operator==(const Call&) const = default;
    };
    const std::vector<Call>& calls() const { return calls_; }
    /// The names of the recorded calls, in order.
    std::vector<std::string> CallNames() const;

    bool initialized() const { return initialized_; }
    /// Whether Init was given exactly `appKey` (the key itself is not kept readable).
    bool InitializedWithKey(const std::string& appKey) const;
    /// The consent last set; none before SetConsent.
    std::optional<bool> consent() const { return consent_; }
    bool paused() const { return paused_; }

    bool bannerLoaded() const { return bannerLoaded_; }
    /// Loaded and not hidden: the strip is on the screen.
    bool bannerVisible() const { return bannerLoaded_ && !bannerHidden_; }
    bool interstitialReady() const { return interstitialReady_; }
    bool interstitialShowing() const { return interstitialShowing_; }
    bool rewardedVideoShowing() const { return rewardedShowing_; }
    /// Real seconds until the showing rewarded video rewards; 0 once it has.
    float rewardedSecondsLeft() const { return rewardedLeft_; }

    /// What the close buttons do: closes the showing ad (nothing when none shows).
    void CloseInterstitial();
    void CloseRewardedVideo();

    /// The widgets of the test ads, for tests that click them.
    const SandboxAdViews& views() const { return views_; }

private:
    struct Pending {
        double due;
        std::function<void()> fire;
    };
    void Record(std::string name, std::string detail = {});
    /// Runs `fire` at the first frame at least `delay` real seconds from now.
    void After(float delay, std::function<void()> fire);
    /// Whether the next request of `format` fills (counted per format, see the config).
    bool Fills(const MediationSandboxConfig::Format& format, long& requests);
    void LoadRewardedVideo();
    void RewardedTick(float seconds);

    World& world_;
    MediationSandboxConfig config_;
    SandboxAdViews views_;
    std::vector<Call> calls_;
    std::vector<Pending> pending_;
    double now_ = 0;

    std::string keyDigest_;
    bool initialized_ = false;
    std::optional<bool> consent_;
    bool paused_ = false;

    long bannerRequests_ = 0, interstitialRequests_ = 0, rewardedRequests_ = 0;
    // A load fires only while its generation is still the format's latest.
    unsigned bannerGeneration_ = 0, interstitialGeneration_ = 0, rewardedGeneration_ = 0;
    bool bannerLoaded_ = false, bannerHidden_ = false;
    BannerSize bannerSize_ = BannerSize::Smart;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    bool interstitialReady_ = false, interstitialShowing_ = false;
    float interstitialShownFor_ = 0;
    bool rewardedAvailable_ = false, rewardedShowing_ = false, rewardedEarned_ = false;
    float rewardedLeft_ = 0, rewardedEarnedFor_ = 0;
    std::string rewardedPlacement_;
};

}  // namespace engine::sdk
