/*
 * Simulates an ad SDK on its own clock. Requests change state at once, while their outcomes are
 * queued in pending_ as callbacks that FrameStep fires once now_ reaches their due time. Whether a
 * load succeeds is settled when it is requested, from the configured fill share and not at random.
 * Load callbacks capture a generation number for their format, so an outcome overtaken by a newer
 * request is ignored. The views report closing through the Close methods, which raise their events
 * directly. Without regular FrameStep calls no queued outcome arrives.
 */
#include "platform/sdk/MediationSandbox.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/digest/Sha256.h"

namespace engine::sdk {
namespace {

constexpr const char* kNotInitialised = "code 510: SDK not initialised";
constexpr const char* kNoInterstitial = "code 509: Show called when no interstitial is loaded";
constexpr const char* kNoRewardedVideo = "code 509: Show called when no rewarded video is available";

}  // namespace

const char* ToString(BannerSize size) {
    switch (size) {
        case BannerSize::Banner: return "BANNER";
        case BannerSize::Large: return "LARGE";
        case BannerSize::Rectangle: return "RECTANGLE";
        case BannerSize::Smart: return "SMART";
    }
    return "SMART";
}

const char* ToString(BannerPosition position) { return position == BannerPosition::Bottom ? "BOTTOM" : "TOP"; }

// The callbacks let a close coming from a view run the same method as the automatic close.
MediationSandbox::MediationSandbox(World& world)
    : world_(world),
      config_(MediationSandboxConfig::Load()),
      views_(
          world, [this] { CloseInterstitial(); }, [this] { CloseRewardedVideo(); }) {}

MediationSandbox::~MediationSandbox() = default;

void MediationSandbox::Record(std::string name, std::string detail) {
    Log::Info("Mediation sandbox: " + name + (detail.empty() ? "" : " " + detail));
    calls_.push_back({std::move(name), std::move(detail)});
}

// The list also holds steps that are not SDK calls, such as CloseInterstitial and
// RewardedVideoCompleted, in the order they were recorded.
std::vector<std::string> MediationSandbox::CallNames() const {
    std::vector<std::string> names;
    for (const auto& c : calls_) names.push_back(c.name);
    return names;
}

// Even a zero or negative delay does not fire inside the call: it is due at the current now_ and
// waits for the next FrameStep that is not paused.
void MediationSandbox::After(float delay, std::function<void()> fire) {
    pending_.push_back({now_ + std::max(delay, 0.0f), std::move(fire)});
}

// Spreads fills evenly: a request is filled when the running product of requests and share reaches
// a new whole number. With a share of 0.5, request 1 gives floor(0.5) = 0 and is not filled,
// request 2 gives floor(1.0) = 1 and is. A share of 1 fills each request and 0 none. The counter
// comes in by reference, so each format keeps its own pattern.
bool MediationSandbox::Fills(const MediationSandboxConfig::Format& format, long& requests) {
    ++requests;
    const double share = std::clamp(static_cast<double>(format.fill), 0.0, 1.0);
    return std::floor(requests * share + 1e-9) > std::floor((requests - 1) * share + 1e-9);
}

bool MediationSandbox::InitializedWithKey(const std::string& appKey) const {
    return initialized_ && Sha256Hex(appKey) == keyDigest_;
}

void MediationSandbox::SetConsent(bool consent) {
    Record("SetConsent", consent ? "true" : "false");
    consent_ = consent;
}

void MediationSandbox::ValidateIntegration() {
    Record("ValidateIntegration");
    Log::Info("Mediation sandbox: integration is the desktop sandbox; nothing to validate");
}

void MediationSandbox::Init(const std::string& appKey) {
    // The key is a secret of the build: only its length is recorded, and a digest kept to
    // answer InitializedWithKey.
    Record("Init", "app key of " + std::to_string(appKey.size()) + " characters");
    // Once Init has succeeded, further calls are recorded but the first key stays in force. After
    // a failed Init the app may try again.
    if (initialized_) return;
    keyDigest_ = Sha256Hex(appKey);
    initialized_ = !config_.initFails && !appKey.empty();
    if (!initialized_) {
        Log::Warning("Mediation sandbox: Init did not succeed; every load will fail");
        return;
    }
    LoadRewardedVideo();
}

void MediationSandbox::LoadBanner(BannerSize size, BannerPosition position) {
    Record("LoadBanner", std::string(ToString(size)) + " " + ToString(position));
    views_.DestroyBanner();
    bannerLoaded_ = false;
    bannerHidden_ = false;
    bannerSize_ = size;
    bannerPosition_ = position;
    // A load still on its way now holds an older number and will raise no event.
    const unsigned generation = ++bannerGeneration_;
    // The short circuit leaves bannerRequests_ alone before Init, so refused loads do not shift
    // the fill pattern.
    const bool fills = initialized_ && Fills(config_.banner, bannerRequests_);
    const std::string error = initialized_ ? config_.banner.error : kNotInitialised;
    After(config_.banner.latencySeconds, [this, generation, fills, error] {
        if (generation != bannerGeneration_) return;
        if (!fills) return OnBannerLoadFailed.Invoke(error);
        bannerLoaded_ = true;
        // The matching generation means the size and position members still belong to this load. A
        // HideBanner during the latency makes the banner arrive hidden.
        views_.ShowBanner(bannerSize_, bannerPosition_, !bannerHidden_);
        OnBannerLoaded.Invoke();
    });
}

void MediationSandbox::DisplayBanner() {
    Record("DisplayBanner");
    bannerHidden_ = false;
    // Before the load arrives this shows nothing, but the cleared hidden flag lets the load
    // callback display the banner.
    views_.SetBannerVisible(bannerLoaded_);
}

void MediationSandbox::HideBanner() {
    Record("HideBanner");
    bannerHidden_ = true;
    views_.SetBannerVisible(false);
}

void MediationSandbox::DestroyBanner() {
    Record("DestroyBanner");
    ++bannerGeneration_;  // a load still on its way is dropped
    bannerLoaded_ = false;
    views_.DestroyBanner();
}

void MediationSandbox::LoadInterstitial() {
    Record("LoadInterstitial");
    // A new load gives up an interstitial that was ready, so a show fails until the new outcome
    // arrives.
    interstitialReady_ = false;
    const unsigned generation = ++interstitialGeneration_;
    const bool fills = initialized_ && Fills(config_.interstitial, interstitialRequests_);
    const std::string error = initialized_ ? config_.interstitial.error : kNotInitialised;
    After(config_.interstitial.latencySeconds, [this, generation, fills, error] {
        if (generation != interstitialGeneration_) return;
        if (!fills) return OnInterstitialLoadFailed.Invoke(error);
        interstitialReady_ = true;
        OnInterstitialReady.Invoke();
    });
}

void MediationSandbox::ShowInterstitial() {
    Record("ShowInterstitial");
    if (!interstitialReady_ || interstitialShowing_) {
        After(0, [this] { OnInterstitialShowFailed.Invoke(kNoInterstitial); });
        return;
    }
    // One show uses up the loaded interstitial; the next needs another LoadInterstitial.
    interstitialReady_ = false;
    interstitialShowing_ = true;
    interstitialShownFor_ = 0;
    views_.ShowInterstitial();
    After(0, [this] { OnInterstitialOpened.Invoke(); });
}

void MediationSandbox::CloseInterstitial() {
    if (!interstitialShowing_) return;
    Record("CloseInterstitial", "by the player");
    // Cleared before the event, so a handler that calls back in cannot close the same interstitial
    // twice.
    interstitialShowing_ = false;
    views_.DestroyInterstitial();
    OnInterstitialClosed.Invoke();
}

bool MediationSandbox::IsRewardedVideoAvailable() { return rewardedAvailable_ && !rewardedShowing_; }

// Keeps itself going: Init starts it, closing a video loads the next, and an unfilled load tries
// again after rewardedRetrySeconds. Availability is reported after each attempt, failed ones
// included.
void MediationSandbox::LoadRewardedVideo() {
    const unsigned generation = ++rewardedGeneration_;
    const bool fills = Fills(config_.rewardedVideo, rewardedRequests_);
    After(config_.rewardedVideo.latencySeconds, [this, generation, fills] {
        if (generation != rewardedGeneration_) return;
        rewardedAvailable_ = fills;
        if (!fills) {
            Log::Info("Mediation sandbox: rewarded video did not load (" + config_.rewardedVideo.error + ")");
            After(config_.rewardedRetrySeconds, [this, generation] {
                if (generation == rewardedGeneration_) LoadRewardedVideo();
            });
        }
        OnRewardedVideoAvailabilityChanged.Invoke(fills);
    });
}

void MediationSandbox::ShowRewardedVideo(const std::string& placement) {
    Record("ShowRewardedVideo", placement);
    if (!IsRewardedVideoAvailable()) {
        After(0, [this] { OnRewardedVideoShowFailed.Invoke(kNoRewardedVideo); });
        return;
    }
    rewardedAvailable_ = false;
    rewardedShowing_ = true;
    rewardedEarned_ = false;
    rewardedLeft_ = config_.rewardedDurationSeconds;
    rewardedEarnedFor_ = 0;
    rewardedPlacement_ = placement;
    views_.ShowRewardedVideo(rewardedLeft_);
    // Listeners hear that no video is available before they hear that this one opened.
    After(0, [this] {
        OnRewardedVideoAvailabilityChanged.Invoke(false);
        OnRewardedVideoOpened.Invoke();
    });
}

void MediationSandbox::CloseRewardedVideo() {
    if (!rewardedShowing_) return;
    Record("CloseRewardedVideo", rewardedEarned_ ? "after the reward" : "before the end, no reward");
    rewardedShowing_ = false;
    views_.DestroyRewardedVideo();
    OnRewardedVideoClosed.Invoke();
    // Loads the next video only after the closed handlers have run, so they still see none
    // available.
    if (initialized_) LoadRewardedVideo();
}

// Counts down to the reward, then counts up to the automatic close. A video of 1 s with frames of
// 0.4 s has 0.6, 0.2 and then 0 left, and the reward is raised once, at 0. The wait for closing
// starts with the following tick; a negative autoCloseSeconds turns automatic closing off.
void MediationSandbox::RewardedTick(float seconds) {
    if (!rewardedShowing_) return;
    if (rewardedEarned_) {
        rewardedEarnedFor_ += seconds;
        if (config_.autoCloseSeconds >= 0 && rewardedEarnedFor_ >= config_.autoCloseSeconds) CloseRewardedVideo();
        return;
    }
    rewardedLeft_ = std::max(rewardedLeft_ - seconds, 0.0f);
    if (rewardedLeft_ <= 0) {
        rewardedEarned_ = true;
        Record("RewardedVideoCompleted", rewardedPlacement_);
        OnRewardedVideoRewarded.Invoke(rewardedPlacement_);
    }
    views_.UpdateRewardedVideo(rewardedLeft_, config_.rewardedDurationSeconds, rewardedEarned_);
}

void MediationSandbox::SetPaused(bool paused) {
    Record("SetPaused", paused ? "true" : "false");
    paused_ = paused;
}

void MediationSandbox::FrameStep(float) {
    // A pause freezes now_ and the counters together, so a load with 0.5 s to go still has 0.5 s
    // to go on resume.
    if (paused_) return;
    const float seconds = world_.time().unscaledDeltaTime;
    now_ += seconds;
    // Outcomes that fell due, in the order they were scheduled; ones scheduled meanwhile wait
    // for the next frame.
    std::vector<Pending> due;
    // Due entries leave pending_ before any callback runs, because a callback may add to it
    // through After and invalidate iterators into it.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [this](const Pending& p) { return p.due > now_; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    // Callbacks fire by due time, ties in scheduling order. Entries queued for 1.0 and then 0.5,
    // both passed by one jump to 1.2, fire as 0.5, then 1.0.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (auto& p : due) p.fire();

    if (interstitialShowing_ && config_.autoCloseSeconds >= 0) {
        interstitialShownFor_ += seconds;
        if (interstitialShownFor_ >= config_.autoCloseSeconds) CloseInterstitial();
    }
    RewardedTick(seconds);
}

}  // namespace engine::sdk
