/*
 * Drives the Adweave wrapper directly, from the consent step through the start of mediation to
 * preloading, showing and hiding ads and relaying pauses and level events. A test sets settings
 * and sandbox answers first, because starting the wrapper already requests a banner and an
 * interstitial. It then starts the wrapper, moves time with Frames or Seconds, and compares the
 * sandbox's calls, the log or the files written by the analytics and attribution sandboxes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/JsonLinesFile.h"

namespace {

using TovaniInteractive::Shared::Platforms;
using Names = std::vector<std::string>;

class AdweaveTest : public testsupport::AdsFixture {};

TEST_F(AdweaveTest, StartMediationRunsItsStepsInOrder) {
    // Has to be set before the wrapper starts, as the check runs between setting consent and
    // initialising mediation.
    AWSettings::Instance().Validation = true;
    StartedWrapper();
    const Names expected = {"SetConsent", "ValidateIntegration", "Init", "LoadBanner", "LoadInterstitial"};
    const Names calls = sandbox().CallNames();
    // Stops the test if there are too few calls, because the range taken below would run past the
    // end. Further calls after the first five are allowed.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(Names(calls.begin(), calls.begin() + 5), expected);
    const Names lines = AdLines();
    // The consent step's region check comes first; hiding its (unneeded) dialogue starts mediation.
    const Names head = {"Coinweave: Region Status : NotInEEA",  "Coinweave: Initializing Mediation!",
                        "Coinweave: Requesting Banner.",        "Coinweave: Requesting Interstitial.",
                        "Coinweave: Initializing Crosspromo!",  "Coinweave: Initializing Analytics !",
                        "Coinweave: Setting up GameAnalytics !"};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(Names(lines.begin(), lines.begin() + 7), head);
    EXPECT_TRUE(Adweave::Instance()->IsInitialized);
    EXPECT_TRUE(analytics.IsInitialized());
}

TEST_F(AdweaveTest, WithoutTheValidationSwitchTheIntegrationIsNotChecked) {
    StartedWrapper();
    for (const auto& name : sandbox().CallNames()) EXPECT_NE(name, "ValidateIntegration");
}

TEST_F(AdweaveTest, TheMediationKeyFollowsTheStorePlatformAndIsNeverLogged) {
    struct Case {
        Platforms platform;
        const char* key;
    };
    // Google, Amazon and UDP share one key; only Apple has its own.
    for (const Case c : {Case{Platforms::Google, kGoogleKey}, Case{Platforms::Amazon, kGoogleKey},
                         Case{Platforms::UDP, kGoogleKey}, Case{Platforms::Apple, kAppleKey}}) {
        SCOPED_TRACE(std::string(ToString(c.platform)));
        AWSettings::Instance().Platform = c.platform;
        StartedWrapper();
        EXPECT_TRUE(sandbox().InitializedWithKey(c.key));
        // Searches the whole captured log, not just the ad layer's own lines, for both the
        // mediation and the attribution key.
        for (const auto& line : log.lines) {
            EXPECT_EQ(line.text.find(c.key), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(kAttributionKey), std::string::npos) << line.text;
        }
        for (const auto& call : sandbox().calls()) EXPECT_EQ(call.detail.find(c.key), std::string::npos);
        TearDown();
        SetUp();
    }
}

TEST_F(AdweaveTest, OnlyAStoredOneCountsAsConsent) {
    struct Case {
        std::optional<int> stored;
        bool consent;
    };
    // The stored 2 shows that the value is compared with 1 and not merely tested for being
    // non-zero.
    for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        // Clears the preference so that the first row really has no stored choice.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetInt("ConsentGiven", *c.stored);
        // Mediation itself, without the consent step in front that would settle the choice.
        Adweave& w = MakeWrapper();
        w.StartMediation();
        EXPECT_EQ(w.ConsentGiven, c.consent);
        EXPECT_EQ(sandbox().consent(), c.consent);
        TearDown();
        SetUp();
    }
}

TEST_F(AdweaveTest, ASecondWrapperDestroysItselfAndTheFirstStays) {
    Adweave& first = MakeWrapper();
    engine::GameObject& second = world().CreateObject("Adweave (2)");
    // The returned reference is not kept, because this component's object does not stay alive.
    second.AddComponent<Adweave>();
    EXPECT_EQ(Adweave::Instance(), &first);
    EXPECT_FALSE(second.IsAlive());
    EXPECT_TRUE(first.gameObject().survivesSceneLoad());
}

TEST_F(AdweaveTest, InitializeRunsOnce) {
    Adweave& w = StartedWrapper();
    w.Initialize();
    // Gives a second start, if one were begun, a frame in which to reach the sandbox.
    Frames(1);
    int inits = 0;
    for (const auto& name : sandbox().CallNames()) inits += name == "Init";
    EXPECT_EQ(inits, 1);
}

TEST_F(AdweaveTest, ShowInterstitialWhileItIsStillLoadingAnswersFalseAndRequestsAgain) {
    Answer(1, 1.0f);
    Adweave& w = MakeWrapper();
    Start(w);
    EXPECT_FALSE(w.ShowInterstitial());
    int loads = 0;
    for (const auto& name : sandbox().CallNames()) loads += name == "LoadInterstitial";
    // One load is the preload made at the start; the other was requested by the show that found
    // nothing ready.
    EXPECT_EQ(loads, 2);
    // Passes the one-second latency, so the interstitial has arrived.
    Seconds(1.1f);
    EXPECT_TRUE(w.ShowInterstitial());
    EXPECT_TRUE(sandbox().interstitialShowing());
    // Used up: a second show before the next load reports nothing shown.
    EXPECT_FALSE(w.ShowInterstitial());
}

TEST_F(AdweaveTest, ClosingAnInterstitialPreloadsTheNext) {
    Adweave& w = StartedWrapper();
    ASSERT_TRUE(w.ShowInterstitial());
    // The close button is looked up a frame after the show, once the view is there.
    Frames(1);
    ASSERT_NE(sandbox().views().interstitialCloseButton(), nullptr);
    EXPECT_TRUE(sandbox().views().interstitialCloseButton()->Click());
    EXPECT_FALSE(sandbox().interstitialShowing());
    Frames(1);
    EXPECT_TRUE(w.interstitialLoaded());
    EXPECT_EQ(sandbox().CallNames().back(), "LoadInterstitial");
}

TEST_F(AdweaveTest, ALoadedBannerStaysHiddenUntilShown) {
    Adweave& w = StartedWrapper();
    EXPECT_TRUE(w.bannerLoaded());
    EXPECT_FALSE(sandbox().bannerVisible());
    w.ShowBanner();
    EXPECT_TRUE(sandbox().bannerVisible());
    w.HideBanner();
    // Hiding destroys the banner and requests a new one; these frames let it arrive, so it ends
    // loaded but hidden.
    Frames(2);
    EXPECT_TRUE(sandbox().bannerLoaded());
    EXPECT_FALSE(sandbox().bannerVisible());
}

TEST_F(AdweaveTest, ShowBannerBeforeItLoadedDisplaysItOnceWhenItLoads) {
    Answer(1, 0.5f);
    Adweave& w = MakeWrapper();
    Start(w);
    int raised = 0;
    // The handler refers to a local variable; the fixture's TearDown clears the event before the
    // next test.
    Adweave::OnBannerAdLoaded.Add(&raised, [&raised] { ++raised; });
    w.ShowBanner();
    // A second request while the banner is loading only repeats the mark, so the load event below
    // is still raised once.
    w.ShowBanner();
    Seconds(1);
    EXPECT_TRUE(sandbox().bannerVisible());
    EXPECT_EQ(raised, 1);
    // The next load (after HideBanner) stays hidden: the mark was used once.
    w.HideBanner();
    Seconds(1);
    // The event is raised for each load, including this one that stays hidden.
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(sandbox().bannerVisible());
}

TEST_F(AdweaveTest, HideBannerClearsABannerWaitingToBeShown) {
    Answer(1, 0.5f);
    Adweave& w = MakeWrapper();
    Start(w);
    w.ShowBanner();
    w.HideBanner();
    EXPECT_FALSE(w.showBannerWhenLoaded());
    // HideBanner requested another banner, and a second is more than its half-second latency.
    Seconds(1);
    EXPECT_TRUE(sandbox().bannerLoaded());
    EXPECT_FALSE(sandbox().bannerVisible());
}

TEST_F(AdweaveTest, AFailedBannerLoadIsLoggedAndNotRetried) {
    // A fill of 0 makes the sandbox answer the loads with a failure.
    Answer(0, 0);
    Adweave& w = StartedWrapper();
    EXPECT_FALSE(w.bannerLoaded());
    int loads = 0;
    for (const auto& name : sandbox().CallNames()) loads += name == "LoadBanner";
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(log.Contains("Coinweave: Banner Failed to load: " + sandbox().config().banner.error));
}

TEST_F(AdweaveTest, RewardedVideoRewardsSubscribersOnlyWhenWatchedToTheEnd) {
    Adweave& w = StartedWrapper();
    int rewards = 0;
    Adweave::OnRewardedVideoCompleted.Add(&rewards, [&rewards] { ++rewards; });
    ASSERT_TRUE(w.IsRewardedVideoAvailable());
    w.ShowRewardedVideo();
    // The video lasts 5 seconds: at 4.9 nothing is due yet, and the further 0.2 takes it to 5.1,
    // past the end.
    Seconds(4.9f);
    EXPECT_EQ(rewards, 0);
    Seconds(0.2f);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("Coinweave: RewardedVideo completed."));
    sandbox().views().rewardedCloseButton()->Click();
    // Closing after the end must not pay the reward a second time.
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdweaveTest, ShowRewardedVideoWithNoneAvailableDoesNothing) {
    Answer(0, 0);
    Adweave& w = StartedWrapper();
    EXPECT_FALSE(w.IsRewardedVideoAvailable());
    w.ShowRewardedVideo();
    for (const auto& name : sandbox().CallNames()) EXPECT_NE(name, "ShowRewardedVideo");
    EXPECT_FALSE(log.Contains("Coinweave: Showing RewardedVideo."));
}

TEST_F(AdweaveTest, PauseAndResumeReachTheSdksOnlyAfterMediationStarted) {
    MakeWrapper();
    world().SetApplicationPaused(true);
    world().SetApplicationPaused(false);
    // The pause and resume above came before mediation started, so neither SDK heard of them.
    EXPECT_TRUE(sandbox().calls().empty());
    EXPECT_TRUE(engine::sdk::JsonLinesFile(attribution.FilePath()).ReadAll().empty());

    Start(*Adweave::Instance());
    world().SetApplicationPaused(true);
    EXPECT_TRUE(sandbox().paused());
    world().SetApplicationPaused(false);
    EXPECT_FALSE(sandbox().paused());
    const auto opens = engine::sdk::JsonLinesFile(attribution.FilePath()).ReadAll();
    // One entry is for the start and one for the resume; the pause itself adds none.
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0]["reason"], "start");
    EXPECT_EQ(opens[1]["reason"], "resume");
    // The file holds a fingerprint of the key, so the comparison is made against the fingerprint
    // and not the key text.
    EXPECT_EQ(opens[1]["key"], engine::sdk::AttributionSandbox::KeyFingerprint(kAttributionKey));
}

TEST_F(AdweaveTest, AnalyticsRelaysWaitForTheBridgeAndPassLevelsAsDecimalText) {
    Adweave& w = MakeWrapper();
    w.LevelWinEvent(7);  // no bridge yet: dropped
    Start(w);
    w.LevelStartEvent(12);
    w.LevelFailedEvent(-3);
    const auto lines = engine::sdk::JsonLinesFile(analytics.FilePath()).ReadAll();
    // Exactly three lines also proves that the win for level 7 was dropped and not delivered
    // later.
    ASSERT_EQ(lines.size(), 3u);  // initialise, start, fail
    EXPECT_EQ(lines[1]["parts"].back(), "12");
    EXPECT_EQ(lines[2]["status"], "Fail");
    // A negative level is passed on as it is, sign included.
    EXPECT_EQ(lines[2]["parts"].back(), "-3");
}

}  // namespace
