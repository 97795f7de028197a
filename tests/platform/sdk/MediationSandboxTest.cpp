/*
 * Drives the ad sandbox by stepping a headless world forward and compares the events it raises
 * with an expected list. Listeners added in SetUp write the events as text into one shared trace;
 * a test calls a load or show, advances with Seconds or Frames, then reads the trace or the views.
 * A test with its own configuration applies it before Init, because Init itself requests the first
 * rewarded video. Tests that keep the fixture's configuration rely on its latency of half a
 * second, so 0.6 s is enough for a load to finish. The last test needs no world and covers only
 * the reading of the configuration from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/sdk/MediationSandbox.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiPointer.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::sdk::BannerPosition;
using engine::sdk::BannerSize;
using engine::sdk::MediationSandbox;
using engine::sdk::MediationSandboxConfig;

/// A sandbox with every event written into one trace, in the order raised.
class MediationSandboxTest : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        // The base class goes first because sandbox() fetches its service from the world.
        HeadlessWorld::SetUp();
        MediationSandboxConfig c;
        // The first value is the fill share and the second the latency in seconds: every request
        // fills, half a second after it is made.
        c.Override(1.0f, 0.5f);
        c.rewardedDurationSeconds = 3;
        Use(c);
        auto& s = sandbox();
        s.OnBannerLoaded.AddListener(this, [this] { trace.push_back("banner loaded"); });
        s.OnBannerLoadFailed.AddListener(this,
                                         [this](const std::string& e) { trace.push_back("banner failed: " + e); });
        s.OnInterstitialReady.AddListener(this, [this] { trace.push_back("interstitial ready"); });
        s.OnInterstitialLoadFailed.AddListener(this,
                                               [this](const std::string&) { trace.push_back("interstitial failed"); });
        s.OnInterstitialOpened.AddListener(this, [this] { trace.push_back("interstitial opened"); });
        s.OnInterstitialClosed.AddListener(this, [this] { trace.push_back("interstitial closed"); });
        s.OnInterstitialShowFailed.AddListener(
            this, [this](const std::string&) { trace.push_back("interstitial show failed"); });
        s.OnRewardedVideoAvailabilityChanged.AddListener(
            this, [this](bool a) { trace.push_back(a ? "rewarded available" : "rewarded unavailable"); });
        s.OnRewardedVideoOpened.AddListener(this, [this] { trace.push_back("rewarded opened"); });
        s.OnRewardedVideoRewarded.AddListener(this, [this](const std::string& p) { trace.push_back("rewarded " + p); });
        s.OnRewardedVideoClosed.AddListener(this, [this] { trace.push_back("rewarded closed"); });
        s.OnRewardedVideoShowFailed.AddListener(
            this, [this](const std::string&) { trace.push_back("rewarded show failed"); });
    }
    MediationSandbox& sandbox() { return world().Service<MediationSandbox>(); }
    // Replaces the whole configuration, so a test that calls this loses the fill, latency and
    // countdown length chosen in SetUp unless it sets them again.
    void Use(MediationSandboxConfig c) { sandbox().Configure(std::move(c)); }
    /// Init, then the first rewarded video loaded and the trace cleared.
    void Started() {
        sandbox().Init("app-key");
        // Longer than the 0.5 s latency, so the rewarded video that Init asked for has arrived and
        // its event is among those cleared. A test whose own configuration has a longer latency
        // would see that event later, in its trace.
        Seconds(0.6f);
        trace.clear();
    }

    std::vector<std::string> trace;
    testsupport::LogCapture log;
};

TEST_F(MediationSandboxTest, OutcomesArriveAfterTheLatencyAndNeverInsideTheCall) {
    Started();
    sandbox().LoadBanner(BannerSize::Banner, BannerPosition::Top);
    EXPECT_TRUE(trace.empty());
    // 0.45 s is just short of the 0.5 s latency; the next step brings the total to 0.55 s, just
    // past it.
    Seconds(0.45f);
    EXPECT_TRUE(trace.empty());
    Seconds(0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"banner loaded"});
}

TEST_F(MediationSandboxTest, FillShareDecidesWhichRequestsFillInAFixedPattern) {
    struct Case {
        float fill;
        std::vector<bool> fills;
    };
    // The patterns match a running sum that fills whenever it reaches a new whole number. For 0.75
    // the sums are 0.75, 1.5, 2.25 and 3, so the first request misses and the next three fill; for
    // 0.5 they are 0.5, 1, 1.5 and 2, so every second one fills.
    for (const Case& c : {Case{1, {true, true, true, true}}, Case{0, {false, false, false, false}},
                          Case{0.5f, {false, true, false, true}}, Case{0.75f, {false, true, true, true}}}) {
        SCOPED_TRACE("fill " + std::to_string(c.fill));
        MediationSandboxConfig config;
        config.Override(c.fill, 0);
        // The fixture is rebuilt by hand so that no request count and no loaded interstitial
        // carries over from the previous share.
        TearDown();
        SetUp();
        // This has to follow SetUp, which applies the fixture's own configuration and would
        // overwrite this one.
        Use(config);
        Started();
        std::vector<bool> got;
        for (std::size_t i = 0; i < c.fills.size(); ++i) {
            sandbox().LoadInterstitial();
            // The latency is zero here, so a single frame delivers the outcome.
            Frames(1);
            // For the 0.5 share the third value must be false although the second request filled,
            // so a new request also gives up the interstitial that was ready.
            got.push_back(sandbox().interstitialReady());
        }
        EXPECT_EQ(got, c.fills);
    }
}

TEST_F(MediationSandboxTest, ANoFillReportsTheConfiguredErrorAndLoadsBeforeInitFail) {
    MediationSandboxConfig c;
    c.Override(0, 0);
    c.banner.error = "code 606: nothing here";
    Use(c);
    sandbox().LoadBanner(BannerSize::Smart, BannerPosition::Top);  // before Init
    // Lets the failure of the early request come out before Init is called, which puts it first in
    // the trace.
    Frames(1);
    sandbox().Init("app-key");
    sandbox().LoadBanner(BannerSize::Smart, BannerPosition::Top);
    Frames(1);
    // In the order the requests were made: Init asks for the first rewarded video itself.
    EXPECT_EQ(trace, (std::vector<std::string>{"banner failed: code 510: SDK not initialised", "rewarded unavailable",
                                               "banner failed: code 606: nothing here"}));
}

TEST_F(MediationSandboxTest, ALaterRequestReplacesAPendingOne) {
    Started();
    sandbox().LoadInterstitial();
    Seconds(0.3f);
    sandbox().LoadInterstitial();
    // The total is now 0.6 s, so the first request would have been answered at 0.5 s had it
    // survived. The second was made at 0.3 s and is due at 0.8 s, which the last step to 0.9 s
    // passes; one entry in the trace then shows that the first never reported.
    Seconds(0.3f);
    EXPECT_TRUE(trace.empty());
    Seconds(0.3f);
    EXPECT_EQ(trace, std::vector<std::string>{"interstitial ready"});
}

TEST_F(MediationSandboxTest, InterstitialCardOpensAndClosesThroughItsButton) {
    Started();
    // The failure is raised as an event and the sandbox stays usable, as the normal load and show
    // that follow demonstrate.
    sandbox().ShowInterstitial();  // none loaded yet
    Frames(1);
    sandbox().LoadInterstitial();
    Seconds(0.6f);
    sandbox().ShowInterstitial();
    Frames(1);
    ASSERT_NE(sandbox().views().interstitial(), nullptr);
    EXPECT_TRUE(sandbox().views().interstitialCloseButton()->Click());
    // The card is looked up again only after a frame, which gives the click time to take effect in
    // the views.
    Frames(1);
    EXPECT_EQ(sandbox().views().interstitial(), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"interstitial show failed", "interstitial ready", "interstitial opened",
                                               "interstitial closed"}));
}

TEST_F(MediationSandboxTest, TheInterstitialCardTakesEveryPressAndIsDrawnAboveLaterPanels) {
    world().Service<engine::UiPointer>();
    Started();
    sandbox().LoadInterstitial();
    Seconds(0.6f);
    sandbox().ShowInterstitial();
    // A panel made after the ad, with a button under the card's middle.
    engine::GameObject& panel = world().CreateObject("Panel");
    engine::Button& behind = panel.AddComponent<engine::Button>();
    behind.size = {400, 400};
    int clicked = 0;
    behind.AddListener(&clicked, [&clicked] { ++clicked; });
    Frames(1);
    const auto placed = engine::ScreenLayout::Collect(world(), {1280, 720});
    // The collected widgets run from back to front, so the button made last still has to come
    // first in the list, beneath the card.
    EXPECT_EQ(placed.front().widget, &behind);
    auto& input = world().Service<engine::Input>();
    // This is the middle of the 1280 by 720 layout, where the card and the button overlap. Neither
    // may react in a way that counts: the button must not be clicked, and the card must stay open,
    // since only its close button dismisses it.
    input.PointerDown({640, 360});
    input.PointerUp({640, 360});
    Frames(2);
    EXPECT_EQ(clicked, 0);
    EXPECT_TRUE(sandbox().interstitialShowing());
}

TEST_F(MediationSandboxTest, RewardedVideoRewardsOnlyAtTheEndOfItsCountdown) {
    Started();
    sandbox().ShowRewardedVideo("Revive");
    // The countdown lasts 3 s, so 0.1 s is left. The label rounds that up and still reads 1 s,
    // never 0 s, before the reward.
    Seconds(2.9f);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded unavailable", "rewarded opened"}));
    EXPECT_NE(sandbox().views().rewardedCountdown()->text().find("Reward in 1 s"), std::string::npos);
    Seconds(0.2f);
    EXPECT_EQ(trace.back(), "rewarded Revive");
    // Searching backwards from position 0 can match only at the start, so this tests that the text
    // begins with these words.
    EXPECT_EQ(sandbox().views().rewardedCountdown()->text().rfind("Reward earned", 0), 0u);
    // Earning the reward does not close the video; it stays until the button is clicked. Closing
    // it starts the next load, which takes the 0.5 s latency and explains the final event.
    sandbox().views().rewardedCloseButton()->Click();
    Seconds(0.6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded unavailable", "rewarded opened", "rewarded Revive",
                                               "rewarded closed", "rewarded available"}));
}

TEST_F(MediationSandboxTest, RewardedVideoClosedEarlyGivesNoReward) {
    Started();
    sandbox().ShowRewardedVideo("Coins");
    Seconds(2.5f);
    sandbox().views().rewardedCloseButton()->Click();
    // Well past both the 3 s countdown and the reload, so a reward that still arrived after the
    // early close would show up in the trace.
    Seconds(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded unavailable", "rewarded opened", "rewarded closed",
                                               "rewarded available"}));
}

TEST_F(MediationSandboxTest, RewardedVideoThatDidNotLoadIsTriedAgainLater) {
    MediationSandboxConfig c;
    // With a share of one half the first request misses and the second fills, which gives one
    // failure followed by one successful retry.
    c.Override(0.5f, 0);
    c.rewardedRetrySeconds = 2;
    Use(c);
    sandbox().Init("app-key");
    Frames(1);
    EXPECT_FALSE(sandbox().IsRewardedVideoAvailable());
    // With no video available this has to fail without opening anything, and it must not disturb
    // the retry already waiting.
    sandbox().ShowRewardedVideo("Coins");
    Seconds(2.1f);
    EXPECT_TRUE(sandbox().IsRewardedVideoAvailable());
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded unavailable", "rewarded show failed", "rewarded available"}));
}

TEST_F(MediationSandboxTest, PausingFreezesLoadsAndTheCountdown) {
    Started();
    sandbox().LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    sandbox().SetPaused(true);
    // Four times the latency, so the banner would have loaded long ago if paused time counted.
    Seconds(2);
    EXPECT_TRUE(trace.empty());
    sandbox().SetPaused(false);
    Seconds(0.6f);
    EXPECT_EQ(trace, std::vector<std::string>{"banner loaded"});
}

TEST_F(MediationSandboxTest, BannerStripSitsAtItsPlaceWithItsSize) {
    struct Case {
        BannerSize size;
        BannerPosition position;
        engine::Rect rect;
    };
    world().Service<engine::Screen>().SetSize(1280, 720);
    Started();
    // Rectangles are x, y, width and height with y measured up from the bottom edge. A 320 by 50
    // banner at the top of 1280 by 720 therefore has x = (1280 - 320) / 2 = 480 and y = 720 - 50 =
    // 670, while a bottom banner has y = 0. The smart size takes the full width and is 90 high.
    for (const Case& c : {Case{BannerSize::Banner, BannerPosition::Top, {480, 670, 320, 50}},
                          Case{BannerSize::Rectangle, BannerPosition::Bottom, {490, 0, 300, 250}},
                          Case{BannerSize::Smart, BannerPosition::Top, {0, 630, 1280, 90}},
                          Case{BannerSize::Large, BannerPosition::Bottom, {480, 0, 320, 90}}}) {
        SCOPED_TRACE(engine::sdk::ToString(c.size));
        sandbox().LoadBanner(c.size, c.position);
        Seconds(0.6f);
        // Fetched anew in each round, because every load may put a different strip in place of the
        // last.
        engine::GameObject* strip = sandbox().views().banner();
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->activeInHierarchy());
        EXPECT_EQ(strip->GetComponent<engine::Image>()->ScreenRect(), c.rect);
    }
    // A smart banner follows the window's width.
    sandbox().LoadBanner(BannerSize::Smart, BannerPosition::Top);
    Seconds(0.6f);
    world().Service<engine::Screen>().SetSize(800, 600);
    // No new load is made after the resize: the existing strip has to give the new width of 800
    // and y = 600 - 90 = 510.
    EXPECT_EQ(sandbox().views().banner()->GetComponent<engine::Image>()->ScreenRect(), (engine::Rect{0, 510, 800, 90}));
    sandbox().HideBanner();
    // Hiding only deactivates the strip, so it can be shown again without a load; destroying it
    // below removes it from the views.
    EXPECT_FALSE(sandbox().views().banner()->activeInHierarchy());
    sandbox().DisplayBanner();
    EXPECT_TRUE(sandbox().bannerVisible());
    sandbox().DestroyBanner();
    Frames(1);
    EXPECT_EQ(sandbox().views().banner(), nullptr);
}

TEST_F(MediationSandboxTest, HiddenBeforeItLoadsTheBannerLoadsHidden) {
    Started();
    sandbox().LoadBanner(BannerSize::Banner, BannerPosition::Top);
    // The request is still pending, so the sandbox has to remember the wish to hide and apply it
    // when the banner arrives.
    sandbox().HideBanner();
    Seconds(0.6f);
    EXPECT_TRUE(sandbox().bannerLoaded());
    EXPECT_FALSE(sandbox().bannerVisible());
}

TEST_F(MediationSandboxTest, EveryCallIsRecordedWithoutTheKey) {
    sandbox().SetConsent(false);
    sandbox().Init("secret-app-key");
    sandbox().LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    sandbox().LoadInterstitial();
    sandbox().SetPaused(true);
    // Calls are recorded when they are made, so no frame is needed before this comparison. The key
    // appears only as its length, 14 for the one used above.
    const std::vector<MediationSandbox::Call> expected = {
        {"SetConsent", "false"},        {"Init", "app key of 14 characters"},
        {"LoadBanner", "SMART BOTTOM"}, {"LoadInterstitial", ""},
        {"SetPaused", "true"},
    };
    EXPECT_EQ(sandbox().calls(), expected);
    EXPECT_TRUE(sandbox().InitializedWithKey("secret-app-key"));
    EXPECT_FALSE(sandbox().InitializedWithKey("other"));
    for (const auto& l : log.lines) EXPECT_EQ(l.text.find("secret-app-key"), std::string::npos);
}

TEST_F(MediationSandboxTest, InitThatFailsLeavesEveryLoadFailing) {
    MediationSandboxConfig c;
    c.initFails = true;
    c.Override(1, 0);
    Use(c);
    sandbox().Init("app-key");
    sandbox().LoadInterstitial();
    Frames(2);
    EXPECT_FALSE(sandbox().initialized());
    // The rewarded video adds no entry of its own: an Init that failed does not go on to request
    // one.
    EXPECT_EQ(trace, std::vector<std::string>{"interstitial failed"});
}

TEST_F(MediationSandboxTest, AutoCloseWatchesRewardedVideosToTheEndAndClosesInterstitials) {
    MediationSandboxConfig c;
    c.Override(1, 0);
    c.rewardedDurationSeconds = 1;
    c.autoCloseSeconds = 0.5f;
    Use(c);
    Started();
    sandbox().LoadInterstitial();
    Frames(1);
    sandbox().ShowInterstitial();
    // The interstitial closes itself 0.5 s after opening, without a click.
    Seconds(0.6f);
    EXPECT_FALSE(sandbox().interstitialShowing());
    sandbox().ShowRewardedVideo("Coins");
    // Covers the 1 s countdown and the 0.5 s before closing, 1.5 s in all. Closing 0.5 s after the
    // opening would cut the countdown short and lose the reward checked below.
    Seconds(1.7f);
    EXPECT_FALSE(sandbox().rewardedVideoShowing());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "rewarded Coins"), trace.end());
}

TEST(MediationSandboxConfigTest, OutOfRangeOrMistypedMembersKeepTheirDefaults) {
    // Has to exist before the parsing so that it catches the messages logged there.
    testsupport::LogCapture log;
    const auto c = MediationSandboxConfig::FromJson(engine::Json::parse(R"({
        "banner": {"fill": 1.5, "latencySeconds": 2},
        "interstitial": {"fill": 0.25, "latencySeconds": -1, "error": 7},
        "rewardedVideo": {"durationSeconds": 12, "retrySeconds": "soon"},
        "autoCloseSeconds": 3, "initFails": "yes"})"));
    // A default configuration to compare with, so the test does not repeat the default values.
    const MediationSandboxConfig d;
    EXPECT_EQ(c.banner.fill, d.banner.fill);
    EXPECT_EQ(c.banner.latencySeconds, 2);
    EXPECT_EQ(c.interstitial.fill, 0.25f);
    EXPECT_EQ(c.interstitial.latencySeconds, d.interstitial.latencySeconds);
    EXPECT_EQ(c.interstitial.error, d.interstitial.error);
    EXPECT_EQ(c.rewardedDurationSeconds, 12);
    EXPECT_EQ(c.rewardedRetrySeconds, d.rewardedRetrySeconds);
    EXPECT_EQ(c.autoCloseSeconds, 3);
    EXPECT_FALSE(c.initFails);
    // One message per refused member: the banner fill of 1.5, the negative latency, the numeric
    // error, the retry time given as text and the text for initFails. Valid members beside them
    // are still taken.
    EXPECT_EQ(log.lines.size(), 5u);
}

}  // namespace
