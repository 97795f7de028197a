/*
 * Checks which AdsManager requests are dropped, with which message, and which reach the mediation
 * sandbox or the house-ads client. The test class plugs a recording fake into the wrapper through
 * its cross-promo factory, so one request can be judged by log lines, sandbox calls and house
 * calls together. Ready starts a wrapper and clears the log and the fake's records, but leaves the
 * sandbox's call list alone. Table tests run TearDown and SetUp after a row, so the next row meets
 * a new world and new settings, while the fake keeps its switches.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "ads/AdsManager.h"
#include "framework/LMF_SaveSystem.h"
#include "platform/sdk/JsonLinesFile.h"

namespace {

using TovaniInteractive::Shared::AdTypes;
using TovaniInteractive::Shared::PlacementNames;
using TovaniInteractive::Shared::PlacementTypes;

/// A house-ads client whose catalogue and views answer as told, recording what it was asked.
struct FakeHouseAds : CrossPromoClient {
    // When false, a house interstitial request ends as a network one, even with shows left true.
    bool complete = true;
    // The answer given by the Show methods; the call is recorded whichever it is.
    bool shows = true;
    std::vector<std::string> calls;

    void TovaniAdsInit() override { calls.push_back("Init"); }
    bool FetchCompleted() const override { return complete; }
    bool Shown(const char* what) {
        // Recorded before answering, so a refused show still leaves its name in the list.
        calls.push_back(what);
        return shows;
    }
    bool ShowIcon() override { return Shown("Icon"); }
    bool ShowBanner() override { return Shown("Banner"); }
    bool ShowInterstitial() override { return Shown("Interstitial"); }
    bool ShowVideo() override { return Shown("Video"); }
    bool ShowNativeAd() override { return Shown("NativeAd"); }
    bool ShowVideoWithPosition(float, float) override { return Shown("VideoAt"); }
    bool ShowNativeAdWithPosition(float, float) override { return Shown("NativeAdAt"); }
    // The type's own text is appended, so hiding the icon is recorded as "Destroy ICON".
    void DestroyAd(AdTypes t) override { calls.push_back("Destroy " + std::string(ToString(t))); }
};

// Needs no TearDown of its own, because the fixture's TearDown already clears the factory set
// here.
class AdsManagerTest : public testsupport::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Hands out a pointer to a member, so the fake belongs to the test object and can be read
        // at any time. It has to be set before a wrapper starts, since starting mediation also
        // initialises cross-promotion.
        Adweave::CrossPromoFactory = [this](engine::GameObject&) { return &house; };
    }
    /// A started wrapper with an interstitial loaded, and the log and records cleared.
    Adweave& Ready() {
        Adweave& w = StartedWrapper();
        // Checked here so that a missing preload is reported as such and not as a wrong route in
        // the test that follows.
        EXPECT_TRUE(w.interstitialLoaded());
        house.calls.clear();
        ClearLog();
        return w;
    }
    int Shows(const char* name) const {
        int n = 0;
        // sandbox() is not const in the fixture, hence the cast; the call list is only read. Each
        // match adds 1 to the count.
        for (const auto& c : const_cast<AdsManagerTest*>(this)->sandbox().calls()) n += c.name == name;
        return n;
    }
    /// Ends the showing interstitial and lets the next one load, as a player closing it does.
    void CloseAndReload() {
        // Showing uses an interstitial up, so without this step the next network request would
        // find none loaded. The rotation test also calls it after house turns, when no network
        // interstitial is open.
        sandbox().CloseInterstitial();
        // With zero latency one frame is enough for the next load to arrive.
        Frames(1);
    }

    FakeHouseAds house;
};

TEST_F(AdsManagerTest, RequestsBeforeTheWrapperExistsAreDroppedWithTheAvailabilityWarning) {
    AdsManager::ShowAdvertisement(PlacementNames::MainMenu);
    AdsManager::ShowBanner(PlacementNames::MainMenu);
    AdsManager::ShowRewardedVideo();
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
    // Four calls come before this check but three warnings are expected, so a request added above
    // may change the number.
    const std::vector<std::string> warned(3, "Lumenframe: Adweave Instance Not Available !");
    EXPECT_EQ(AdLines(), warned);
    EXPECT_FALSE(AdsManager::IsAWInitialized());  // asked on its own, without a wrapper
    EXPECT_TRUE(sandbox().calls().empty());
}

TEST_F(AdsManagerTest, RequestsBeforeMediationStartsAreDroppedWithTheInitialisationWarningOnly) {
    MakeWrapper();
    AdsManager::ShowAdvertisement(PlacementNames::PauseScreen);
    AdsManager::ShowBanner(PlacementNames::MainMenu);
    AdsManager::HideBanner();
    AdsManager::LevelCompletedEvent(3);
    // One line for each of the four requests: once a wrapper exists, the availability warning no
    // longer appears.
    const std::vector<std::string> warned(4, "Lumenframe: Adweave Instance Not Initialized !");
    EXPECT_EQ(AdLines(), warned);
    EXPECT_TRUE(sandbox().calls().empty());
    // Nothing was queued: starting mediation afterwards shows nothing.
    Start(*Adweave::Instance());
    // Gives a wrongly remembered request time to surface before its absence is checked.
    Frames(3);
    EXPECT_EQ(Shows("ShowInterstitial"), 0);
    EXPECT_FALSE(sandbox().bannerVisible());
}

TEST_F(AdsManagerTest, ShowAdsTestsTheProjectSwitchBeforeThePlacementsAndRoutesByType) {
    struct Case {
        const char* name;
        bool projectAds;
        AdPlacements placement;
        std::vector<std::string> lines;
        int interstitials;
        std::vector<std::string> houseCalls;
    };
    // The first row turns off both the project and the placement, so its single line shows that
    // the project switch is tested first. The house row expects banner lines as well: the house
    // interstitial first hides the network banner, which destroys it and requests another that
    // stays hidden.
    const std::vector<Case> cases = {
        {"project off wins over placement off",
         false,
         {false, PlacementNames::MainMenu, PlacementTypes::Network},
         {"Lumenframe: Ads are turned off for this Project !"},
         0,
         {}},
        {"placement off",
         true,
         {false, PlacementNames::MainMenu, PlacementTypes::Network},
         {"Lumenframe: Ads are turned off for this Placement !"},
         0,
         {}},
        {"network",
         true,
         {true, PlacementNames::PauseScreen, PlacementTypes::Network},
         {"Lumenframe: Show Advertisement Called ----------> Placement Name : PauseScreen",
          "Coinweave: Showing Interstitial."},
         1,
         {}},
        {"house",
         true,
         {true, PlacementNames::PlayerSelection, PlacementTypes::CrossPromo},
         {"Lumenframe: Hide Banner Called ---------->", "Coinweave: Destroying Banner.",
          "Coinweave: Requesting Banner.",
          "Lumenframe: Show CrossPromo Called ----------> Placement Name : PlayerSelection"},
         0,
         {"Interstitial"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ready();
        // Set after Ready on each row, because SetUp installs project settings with ads on.
        LMFSettings::Instance().EnableAdvertisements = c.projectAds;
        // Taken as a starting value because Ready does not clear the sandbox's calls.
        const int before = Shows("ShowInterstitial");
        AdsManager::ShowAds(c.placement);
        EXPECT_EQ(AdLines(), c.lines);
        EXPECT_EQ(Shows("ShowInterstitial") - before, c.interstitials);
        EXPECT_EQ(house.calls, c.houseCalls);
        TearDown();
        // Also runs after the last row, so the framework's own TearDown finds a complete set-up to
        // end.
        SetUp();
    }
}

TEST_F(AdsManagerTest, HouseInterstitialThatShowsNothingFallsBackToANetworkInterstitial) {
    struct Case {
        const char* name;
        bool complete;
        bool shows;
    };
    // The two ways a house interstitial can show nothing: the catalogue is not ready, or it is
    // ready but the client answers false.
    for (const Case c : {Case{"catalogue not complete", false, true}, Case{"rotation had nothing", true, false}}) {
        SCOPED_TRACE(c.name);
        Ready();
        // SetUp does not reset the fake, so both switches are written on each row; otherwise the
        // first row's false would carry over into the second.
        house.complete = c.complete;
        house.shows = c.shows;
        AdsManager::ShowHouseAdvertisement(PlacementNames::LoadingScreen);
        EXPECT_EQ(Shows("ShowInterstitial"), 1);
        // This message belongs to the network route and carries the same placement name, so it
        // shows that the fallback keeps the placement. Later lines are not checked.
        EXPECT_EQ(AdLines().front(),
                  "Lumenframe: Show Advertisement Called ----------> Placement Name : LoadingScreen");
        TearDown();
        SetUp();
    }
}

TEST_F(AdsManagerTest, CrossPromoPlacementWithHouseAdsOffShowsNothingWhileBothFallsToNetworkWithoutCounting) {
    Ready();
    LMFSettings::Instance().EnableCrossPromo = false;
    // A value in the middle of the rotation makes both a step to 4 and a reset to 0 visible.
    save->TovaniAdsConditionalCounter = 3;
    // A placement reserved for house ads is dropped silently when house ads are off; it does not
    // fall back to the network as a failed house request does.
    AdsManager::ShowAds({true, PlacementNames::PlayerSelection, PlacementTypes::CrossPromo});
    EXPECT_TRUE(AdLines().empty());
    EXPECT_EQ(Shows("ShowInterstitial"), 0);
    // With house ads off there is nothing to rotate between, so this goes straight to the network
    // and the counter stays at 3.
    AdsManager::ShowAds({true, PlacementNames::MainMenu, PlacementTypes::Both});
    EXPECT_EQ(Shows("ShowInterstitial"), 1);
    EXPECT_EQ(save->TovaniAdsConditionalCounter, 3);
}

TEST_F(AdsManagerTest, ConditionalRotationFromZeroGoesHouseFourNetworksHouseNetworkAndIsSaved) {
    Ready();
    const std::vector<std::string> expected = {"house", "network", "network", "network", "network", "house", "network"};
    // Counter values after each request. A request that finds 0 or 5 goes to the house client; one
    // that finds 1 to 4, or 6, goes to the network. So 0 becomes 1 by a house ad, 1 climbs to 5 by
    // four network ads, 5 becomes 6 by a house ad, and 6 wraps to 1, not 0, by a network ad.
    const std::vector<int> counters = {1, 2, 3, 4, 5, 6, 1};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        house.calls.clear();
        // Network shows pile up over the loop, so each turn is measured against the count just
        // before it.
        const int networkBefore = Shows("ShowInterstitial");
        AdsManager::ShowHouseAdvertisementConditional(PlacementNames::PauseScreen);
        const bool wentHouse = !house.calls.empty() && house.calls.front() == "Interstitial";
        const bool wentNetwork = Shows("ShowInterstitial") == networkBefore + 1;
        // The house answer is tested first, and "nothing" stands for a turn on which neither side
        // was asked to show.
        EXPECT_EQ(wentHouse ? "house" : wentNetwork ? "network" : "nothing", expected[i]);
        EXPECT_EQ(save->TovaniAdsConditionalCounter, counters[i]);
        CloseAndReload();
    }
    // The counter reached the file.
    SaveData::CreateInstance();
    // The record just created starts with a counter of 0, so the 1 read below can only come from
    // the saved file. Read it through Instance(), as save was set for the earlier record.
    LMF_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->TovaniAdsConditionalCounter, 1);
}

TEST_F(AdsManagerTest, ConditionalCounterAdvancesWhenTheHouseRequestFallsBack) {
    Ready();
    house.complete = false;
    // The counter is 0, which makes this a house turn. The incomplete catalogue turns it into a
    // network show, yet the turn is spent and the counter moves to 1.
    AdsManager::ShowHouseAdvertisementConditional(PlacementNames::LevelFailed);
    EXPECT_EQ(Shows("ShowInterstitial"), 1);
    EXPECT_EQ(save->TovaniAdsConditionalCounter, 1);
}

TEST_F(AdsManagerTest, ConditionalRequestBeforeMediationStartsLeavesTheCounter) {
    MakeWrapper();
    // The request is dropped before the rotation is touched, so the first request after mediation
    // starts still gets the house turn.
    AdsManager::ShowHouseAdvertisementConditional(PlacementNames::MainMenu);
    EXPECT_EQ(save->TovaniAdsConditionalCounter, 0);
    EXPECT_EQ(AdLines(), std::vector<std::string>{"Lumenframe: Adweave Instance Not Initialized !"});
}

TEST_F(AdsManagerTest, AfterRemoveAdsOnlyRewardedVideosHouseIconAndHouseVideoRemain) {
    Ready();
    Frames(1);  // let the rewarded video load
    AdsManager::PermenantRemoveAds();
    EXPECT_TRUE(save->RemoveAds);
    // Cleared after the removal, because removing ads does work of its own, such as destroying the
    // banner, that must not count against the requests below.
    ClearLog();
    house.calls.clear();
    const auto callsBefore = sandbox().calls().size();

    AdsManager::ShowBanner(PlacementNames::MainMenu);
    AdsManager::ShowAdvertisement(PlacementNames::PauseScreen);
    AdsManager::ShowHouseAdvertisement(PlacementNames::PauseScreen);
    AdsManager::ShowHouseAdvertisementConditional(PlacementNames::PauseScreen);
    AdsManager::ShowCrosspromoNativeAd();
    // Requests blocked by the purchase are silent: no warning, no sandbox call and no house call.
    EXPECT_TRUE(AdLines().empty());
    EXPECT_EQ(sandbox().calls().size(), callsBefore);
    EXPECT_TRUE(house.calls.empty());

    AdsManager::ShowCrosspromoIcon();
    AdsManager::ShowCrosspromoVideo();
    AdsManager::ShowRewardedVideo();
    AdsManager::HideBanner();
    EXPECT_EQ(house.calls, (std::vector<std::string>{"Icon", "Video"}));
    EXPECT_EQ(Shows("ShowRewardedVideo"), 1);
    // One destruction comes from removing the ads and one from HideBanner just above, which still
    // works after the purchase.
    EXPECT_EQ(Shows("DestroyBanner"), 2);
}

TEST_F(AdsManagerTest, RemoveAdsKeepsADeferredBannerFromComingBack) {
    // The half-second latency leaves a gap between requesting a banner and its arrival, which the
    // zero-latency default does not.
    Answer(1, 0.5f);
    StartedWrapper();
    // Lets the first banner finish loading, so that HideBanner has one to destroy and replace.
    Seconds(1);
    AdsManager::HideBanner();                          // a banner is requested again and is still loading
    AdsManager::ShowBanner(PlacementNames::MainMenu);  // marked to show when it loads
    ASSERT_TRUE(Adweave::Instance()->showBannerWhenLoaded());
    AdsManager::PermenantRemoveAds();
    Seconds(2);
    // The pending load still completes after the removal; only its display is prevented.
    EXPECT_TRUE(sandbox().bannerLoaded());
    EXPECT_FALSE(sandbox().bannerVisible());
}

TEST_F(AdsManagerTest, RemoveAdsBeforeMediationStartsStillSetsAndSavesTheSwitch) {
    struct Case {
        const char* name;
        bool wrapper;
        const char* warning;
    };
    for (const Case c : {Case{"no wrapper", false, "Lumenframe: Adweave Instance Not Available !"},
                         Case{"not started", true, "Lumenframe: Adweave Instance Not Initialized !"}}) {
        SCOPED_TRACE(c.name);
        // Removes the saved file so that a switch saved by the first row cannot make the second
        // row pass.
        LMF_SaveSystem::DeleteProgress();
        if (c.wrapper) MakeWrapper();
        AdsManager::PermenantRemoveAds();
        // The warning comes from the part of the removal that needs a running wrapper; the switch
        // is set and saved regardless.
        EXPECT_EQ(AdLines().front(), c.warning);
        // A new record replaces the one in memory, so the value checked below has to come from the
        // file.
        SaveData::CreateInstance();
        LMF_SaveSystem::LoadProgress();
        EXPECT_TRUE(SaveData::Instance()->RemoveAds);
        TearDown();
        SetUp();
    }
}

TEST_F(AdsManagerTest, IconAndVideoTestTheWrapperFirstWhileNativeAdTestsTheSwitchFirst) {
    // With house ads off and no wrapper, every call here has two reasons to be dropped, and the
    // log tells which is tested first. Icon and video warn about the wrapper; the native ad calls
    // stop at the switch and log nothing.
    LMFSettings::Instance().EnableCrossPromo = false;
    AdsManager::ShowCrosspromoIcon();
    AdsManager::HideCrosspromoVideo();
    EXPECT_EQ(AdLines(), std::vector<std::string>(2, "Lumenframe: Adweave Instance Not Available !"));
    ClearLog();
    AdsManager::ShowCrosspromoNativeAd();
    AdsManager::HideCrosspromoNativeAd();
    EXPECT_TRUE(AdLines().empty());
}

TEST_F(AdsManagerTest, HouseOperationsRelayToTheClientWithTheirMessages) {
    Ready();
    AdsManager::ShowCrosspromoIcon();
    AdsManager::HideCrosspromoIcon();
    AdsManager::ShowCrosspromoVideo();
    AdsManager::HideCrosspromoVideo();
    AdsManager::ShowCrosspromoNativeAd();
    AdsManager::HideCrosspromoNativeAd();
    // Show calls arrive under their own names, while each hide arrives as DestroyAd with the
    // matching type.
    EXPECT_EQ(house.calls, (std::vector<std::string>{"Icon", "Destroy ICON", "Video", "Destroy VIDEO", "NativeAd",
                                                     "Destroy NATIVE"}));
    EXPECT_EQ(AdLines(), (std::vector<std::string>{
                             "Lumenframe: Show Crosspromo Icon Called ---------->",
                             "Lumenframe: Hide Crosspromo Icon Called ---------->",
                             "Lumenframe: Show Crosspromo Video Called ---------->",
                             "Lumenframe: Hide Crosspromo Video Called ---------->",
                             "Lumenframe: Show Crosspromo NativeAd Called ---------->",
                             "Lumenframe: Hide Crosspromo NativeAd Called ---------->",
                         }));
}

TEST_F(AdsManagerTest, RelaysReachTheWrapperWithTheirMessages) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> lines;
        const char* sdkCall;    // the sandbox's last call afterwards, or null
        const char* analytics;  // status of the last analytics line afterwards, or null
    };
    // Rows for ads name the sandbox call to expect last, and rows for scenes and levels name an
    // analytics status; the null column is skipped. Hiding the banner ends with "LoadBanner"
    // because a new one is requested after the old is destroyed.
    const std::vector<Case> cases = {
        {"banner",
         [] { AdsManager::ShowBanner(PlacementNames::MainMenu); },
         {"Lumenframe: Show Banner Called ----------> Placement Name : MainMenu", "Coinweave: Showing Banner."},
         "DisplayBanner",
         nullptr},
        {"hide banner",
         [] { AdsManager::HideBanner(); },
         {"Lumenframe: Hide Banner Called ---------->", "Coinweave: Destroying Banner.",
          "Coinweave: Requesting Banner."},
         "LoadBanner",
         nullptr},
        {"rewarded video",
         [] { AdsManager::ShowRewardedVideo(); },
         {"Lumenframe: Rewarded Video Called ----------> Generic", "Coinweave: Showing RewardedVideo."},
         "ShowRewardedVideo",
         nullptr},
        {"scene",
         [] { AdsManager::SceneLoadEvent("GamePlay"); },
         {"Coinweave: GameAnalytics: Scene Started -> Scene Name : GamePlay"},
         nullptr,
         "Start"},
        {"scene with level",
         [] { AdsManager::SceneLoadEvent("GamePlay", 4); },
         {"Coinweave: GameAnalytics: Scene Started -> Scene Name : GamePlay | Level : 4"},
         nullptr,
         "Start"},
        {"level won",
         [] { AdsManager::LevelCompletedEvent(9); },
         {"Coinweave: GameAnalytics: Level Win -> Level : 9"},
         nullptr,
         "Complete"},
        {"level lost",
         [] { AdsManager::LevelFailedEvent(9); },
         {"Coinweave: GameAnalytics: Level Fail -> Level : 9"},
         nullptr,
         "Fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ready();
        c.call();
        EXPECT_EQ(AdLines(), c.lines);
        if (c.sdkCall) {
            EXPECT_EQ(sandbox().calls().back().name, c.sdkCall);
        }
        if (c.analytics) {
            // Only the last line is read, since starting mediation already writes an analytics
            // line before the relay does.
            EXPECT_EQ(engine::sdk::JsonLinesFile(analytics.FilePath()).ReadAll().back()["status"], c.analytics);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace

TEST_F(AdsManagerTest, TheAuthoredRhythmRestsRequestsWithoutTurningTheRotationAndOutlivesTheBackendsPlacements) {
    Ready();
    // A rhythm of 3 lets the first of every three requests through, so requests 1 and 4 show
    // something while 2 and 3 rest.
    LMFSettings::Instance().AdRhythms = AdRhythm::FromJson(engine::Json::parse(R"({"MainMenu": 3})"));
    // The backend's answer replaces the placements; the rhythm is ours and stays.
    LMFSettings::OverridePlacements({{true, PlacementNames::MainMenu, PlacementTypes::Both}});
    // A placement of type Both takes the house and network rotation, which is what makes the
    // counter below move.
    const AdPlacements menu = *LMFSettings::GetPlacementByName(PlacementNames::MainMenu);
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        // House and network shows are added together because the rotation decides which side
        // answers; an increase in either marks the request as let through.
        const int before = Shows("ShowInterstitial") + static_cast<int>(house.calls.size());
        AdsManager::ShowAds(menu);
        seen += Shows("ShowInterstitial") + static_cast<int>(house.calls.size()) > before ? 'x' : '.';
        CloseAndReload();
    }
    EXPECT_EQ(seen, "x..x");
    // Request 1 takes the counter from 0 to 1 as a house ad and request 4 from 1 to 2 as a network
    // ad.
    EXPECT_EQ(save->TovaniAdsConditionalCounter, 2) << "only the two requests let through turn the rotation";
    EXPECT_TRUE(log.Contains("Lumenframe: Ad rhythm: no ad at this request of MainMenu"));
}
