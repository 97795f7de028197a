// The house-ads client behind the real ad layer and placement gate.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/AdsManager.h"
#include "house_ads/HouseAdsFixture.h"
#include "house_ads/TovaniAds.h"
#include "house_ads/TovaniAdsInterstitial.h"
#include "shared/BackendAddresses.h"
#include "shared/SharedUtils.h"
#include "support/NetworkFrames.h"

namespace {

using testsupport::HouseAdsFixture;
using TovaniInteractive::Shared::PlacementNames;
using TovaniInteractive::Shared::SharedUtils;

// Joins two worlds of helpers: the ad layer's fixture as base class, and the static answer
// builders of HouseAdsFixture, which need no instance.
class HouseAdsGateTest : public testsupport::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Points the client's requests at the local server. A fatal failure in SetUp() keeps the
        // test body from running, so no test goes on with another address.
        ASSERT_TRUE(TovaniInteractive::Shared::BackendAddresses::OverrideBase(backend.base()));
        SharedUtils::ProjectID = 42;
        SharedUtils::Signature = "sig";
        // Has to be set before Ready() starts the ad layer, since this is how the layer gets its
        // house-ads client.
        Adweave::CrossPromoFactory = TovaniInteractive::TovaniAds::TovaniAds::AddTo;
    }
    void TearDown() override {
        SharedUtils::ProjectID = -1;
        SharedUtils::Signature.clear();
        AdsFixture::TearDown();
    }
    /// Project 7 with an icon and an interstitial; `interstitialStatus` answers the picture.
    void Catalogue(int interstitialStatus) {
        backend.Set(HouseAdsFixture::kProjects, {200, HouseAdsFixture::ProjectAnswer({7}, {{7, "Run faster"}})});
        backend.Set(HouseAdsFixture::kCreatives,
                    {200, HouseAdsFixture::Data({HouseAdsFixture::Creative("Seven", 7, 1, "7/icon.png"),
                                                 HouseAdsFixture::Creative("Seven", 7, 2, "7/inter.png")})});
        backend.Set("/tovaniads/ads/7/icon.png", {200, HouseAdsFixture::Png(4, 4)});
        // The body is a good PNG whatever the status, so with 404 the status alone makes the
        // download fail.
        backend.Set("/tovaniads/ads/7/inter.png", {interstitialStatus, HouseAdsFixture::Png(16, 9)});
    }
    /// A started ad layer whose house-ads catalogue is complete.
    Adweave& Ready() {
        Adweave& w = StartedWrapper();
        // An EXPECT, because the ASSERT macros return without a value and this function has to
        // return a reference.
        EXPECT_TRUE(testsupport::FramesUntil(world(), [&] { return w.IsCrossPromoInitialized(); }));
        return w;
    }
    // Counts the calls recorded by the network sandbox over the whole test, so the result grows
    // and never falls back.
    int NetworkInterstitials() {
        int n = 0;
        for (const auto& c : sandbox().calls()) n += c.name == "ShowInterstitial";
        return n;
    }
    // Counts the views now alive in the world; a house ad that was closed would no longer be
    // included.
    std::size_t HouseInterstitials() {
        return world().FindObjectsOfType<TovaniInteractive::TovaniAds::TovaniAdsInterstitial>().size();
    }
    // A member of the fixture, so the server outlives TearDown() and any request still open there.
    testsupport::LoopbackServer backend;
};

TEST_F(HouseAdsGateTest, TheConditionalInterstitialShowsAHouseAdOnItsTurn) {
    Catalogue(200);
    Ready();
    // Fixes whose turn comes first, so the result does not depend on the counter the save starts
    // with.
    save->TovaniAdsConditionalCounter = 0;
    AdsManager::ShowHouseAdvertisementConditional(PlacementNames::GamePlayInterstitial);
    EXPECT_EQ(HouseInterstitials(), 1u);
    EXPECT_EQ(NetworkInterstitials(), 0);
    AdsManager::ShowHouseAdvertisementConditional(PlacementNames::GamePlayInterstitial);  // counter 1: network's turn
    // Still 1: the view from the first call is open and the second call added none.
    EXPECT_EQ(HouseInterstitials(), 1u);
    EXPECT_EQ(NetworkInterstitials(), 1);
}

// The counter says it is the house ad's turn, as in the test above, but the rotation finds no
// interstitial with a picture. The same call must then show the network ad, so the turn is not
// lost.
TEST_F(HouseAdsGateTest, WithoutAHouseCreativeToShowTheGateFallsBackToTheNetworkAd) {
    Catalogue(404);  // the interstitial picture never arrives
    Ready();
    save->TovaniAdsConditionalCounter = 0;
    AdsManager::ShowHouseAdvertisementConditional(PlacementNames::GamePlayInterstitial);
    EXPECT_EQ(HouseInterstitials(), 0u);
    EXPECT_EQ(NetworkInterstitials(), 1);
}

}  // namespace
