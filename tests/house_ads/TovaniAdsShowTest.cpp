#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "house_ads/HouseAdsFixture.h"
#include "house_ads/TovaniAdsBanner.h"
#include "house_ads/TovaniAdsIcon.h"
#include "house_ads/TovaniAdsInterstitial.h"
#include "house_ads/TovaniAdsNative.h"
#include "house_ads/TovaniAdsVideo.h"
#include "platform/core/World.h"
#include "platform/links/Links.h"

namespace {

using TovaniInteractive::Shared::AdTypes;
using namespace TovaniInteractive::TovaniAds;

const std::string kSeven = "https://play.google.com/store/apps/details?id=seven";
const std::string kNine = "https://play.google.com/store/apps/details?id=nine";

std::string Clip() {
    std::ifstream in(std::string(TILECHASE_RESOURCES) + "/../tools/backend/tovaniads/ads/101/promo.mp4", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TovaniAdsRotationTest : public testsupport::HouseAdsFixture {
protected:
    /// Creatives of the given kinds, project = position + 100.
    void Catalogue(const std::vector<int>& kinds) {
        client->crossPromoURLs.clear();
        for (std::size_t i = 0; i < kinds.size(); ++i)
            client->crossPromoURLs.push_back({"App", static_cast<int>(i) + 100, kinds[i], "", ""});
    }
    std::vector<int> Walk(AdTypes format, int& position, int shows) {
        std::vector<int> out;
        for (int i = 0; i < shows; ++i) {
            client->SelectNextAd(format, position);
            out.push_back(position);
        }
        return out;
    }
};

TEST_F(TovaniAdsRotationTest, EachFormatWrapsOverItsKindWithItsOwnPosition) {
    Catalogue({1, 2, 1, 4, 2, 1, 4});
    EXPECT_EQ(Walk(AdTypes::ICON, client->currentIcon, 5), (std::vector<int>{0, 2, 5, 0, 2}));
    EXPECT_EQ(Walk(AdTypes::BANNER, client->currentBanner, 4), (std::vector<int>{0, 2, 5, 0}));
    EXPECT_EQ(client->currentBannerProject, 100);
    EXPECT_EQ(Walk(AdTypes::INTERSTITIAL, client->currentInterstitial, 3), (std::vector<int>{1, 4, 1}));
    EXPECT_EQ(client->currentInterstitialProject, 101);
    EXPECT_EQ(Walk(AdTypes::NATIVE, client->currentNative, 2), (std::vector<int>{1, 4}));
    EXPECT_EQ(client->currentNativeProject, 104);
    EXPECT_EQ(Walk(AdTypes::VIDEO, client->currentVideo, 3), (std::vector<int>{3, 6, 3}));
    EXPECT_EQ(client->currentIcon, 2);  // untouched by the others
}

TEST_F(TovaniAdsRotationTest, AFormatWithoutItsKindOrRewardedChangesNothing) {
    Catalogue({1, 1, 2});
    client->SelectNextAd(AdTypes::VIDEO, client->currentVideo);
    EXPECT_EQ(client->currentVideo, -1);
    client->SelectNextAd(AdTypes::REWARDED, -1);
    EXPECT_EQ(client->currentIcon, -1);
    EXPECT_EQ(client->currentInterstitial, -1);
    EXPECT_EQ(Walk(AdTypes::INTERSTITIAL, client->currentInterstitial, 3), (std::vector<int>{2, 2, 2}));
}

TEST_F(TovaniAdsRotationTest, PromoTextsComeFromTheProjectOrAreEmpty) {
    client->crossPromoData = {CrossPromoData(3), CrossPromoData(5)};
    client->crossPromoData[1].PromoMessage = {"only one"};
    EXPECT_EQ(client->GetPromoText(3), "");
    EXPECT_EQ(client->GetPromoText(4), "");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client->GetPromoText(5), "only one");
}

class TovaniAdsShowTest : public testsupport::HouseAdsFixture {
protected:
    void Synced(bool withVideo = true) {
        ServeTwoProjects(withVideo ? Clip() : "");
        Sync();
        ASSERT_TRUE(client->FetchCompleted());
    }
    template <class View>
    std::vector<View*> Views() {
        return world().FindObjectsOfType<View>();
    }
};

TEST_F(TovaniAdsShowTest, NothingShowsBeforeTheCatalogueIsComplete) {
    ServeTwoProjects();
    EXPECT_FALSE(client->ShowIcon());
    EXPECT_FALSE(client->ShowInterstitial());
    EXPECT_FALSE(client->ShowVideo());
    EXPECT_TRUE(Views<TovaniAdsIcon>().empty());
}

TEST_F(TovaniAdsShowTest, InterstitialsShowEachProjectsPictureIconAndTextInTurn) {
    Synced();
    ASSERT_TRUE(client->ShowInterstitial());
    ASSERT_EQ(Views<TovaniAdsInterstitial>().size(), 1u);
    TovaniAdsInterstitial& first = *Views<TovaniAdsInterstitial>()[0];
    EXPECT_EQ(first.appName, "Seven");
    EXPECT_EQ(first.appURL, kSeven);
    EXPECT_EQ(first.Components.Name->text(), "Seven");
    EXPECT_EQ(first.Components.PromoText->text(), "Run faster");
    ASSERT_NE(first.Components.AdImage->texture, nullptr);
    EXPECT_EQ(first.Components.AdImage->texture->width, 16);
    EXPECT_EQ(first.Components.AdBG->texture, first.Components.AdImage->texture);
    ASSERT_NE(first.Components.Icon->texture, nullptr);
    EXPECT_EQ(first.Components.Icon->texture->pixels[0], 255);  // project 7's red icon
    first.CloseInterstitial();
    ASSERT_TRUE(client->ShowInterstitial());
    TovaniAdsInterstitial& second = *Views<TovaniAdsInterstitial>()[0];
    EXPECT_EQ(second.appName, "Nine");
    EXPECT_EQ(second.Components.Icon->texture->pixels[2], 255);  // project 9's blue icon
    EXPECT_TRUE(std::set<std::string>({"Build towers", "Defend"}).count(second.Components.PromoText->text()));
}

TEST_F(TovaniAdsShowTest, TheCloseButtonWaitsThreeSecondsOfGameTime) {
    Synced();
    ASSERT_TRUE(client->ShowInterstitial());
    TovaniAdsInterstitial& ad = *Views<TovaniAdsInterstitial>()[0];
    engine::Button& close = *ad.Components.CloseBtn;
    EXPECT_FALSE(close.interactable);
    Frames(170);
    EXPECT_FALSE(close.interactable);
    EXPECT_FALSE(close.Click());
    EXPECT_GT(ad.Components.CloseFill->fillAmount(), 0.9f);
    Frames(20);
    EXPECT_TRUE(close.interactable);
    EXPECT_TRUE(close.Click());
    EXPECT_TRUE(Views<TovaniAdsInterstitial>().empty());
}

TEST_F(TovaniAdsShowTest, AtThePauseTimeScaleTheCloseButtonWaitsAboutThreeHundredRealSeconds) {
    Synced();
    world().time().timeScale = 0.01f;
    ASSERT_TRUE(client->ShowInterstitial());
    TovaniAdsInterstitial& ad = *Views<TovaniAdsInterstitial>()[0];
    Frames(60 * 290);
    EXPECT_FALSE(ad.Components.CloseBtn->interactable);
    Frames(60 * 20);
    EXPECT_TRUE(ad.Components.CloseBtn->interactable);
}

TEST_F(TovaniAdsShowTest, ClicksOpenTheStoreLinkOfEachFormat) {
    Synced();
    ASSERT_TRUE(client->ShowIcon());
    ASSERT_TRUE(client->ShowBanner());
    ASSERT_TRUE(client->ShowNativeAd());
    ASSERT_TRUE(client->ShowInterstitial());
    EXPECT_TRUE(Views<TovaniAdsIcon>()[0]->Components.DownloadBtn->Click());
    EXPECT_TRUE(Views<TovaniAdsBanner>()[0]->Components.DownloadBtn->Click());
    EXPECT_TRUE(Views<TovaniAdsNative>()[0]->Components.DownloadBtn->Click());
    EXPECT_TRUE(Views<TovaniAdsInterstitial>()[0]->Components.DownloadBtn->Click());
    EXPECT_EQ(engine::Links::Opened(), std::vector<std::string>(4, kSeven));
}

TEST_F(TovaniAdsShowTest, ShowingTwiceLeavesTwoViewsAndDestroyTakesDownOnlyThatFormat) {
    Synced();
    ASSERT_TRUE(client->ShowIcon());
    ASSERT_TRUE(client->ShowIcon());
    ASSERT_TRUE(client->ShowBanner());
    EXPECT_EQ(Views<TovaniAdsIcon>().size(), 2u);
    EXPECT_EQ(Views<TovaniAdsIcon>()[1]->appName, "Nine");
    client->DestroyAd(AdTypes::ICON);
    EXPECT_TRUE(Views<TovaniAdsIcon>().empty());
    EXPECT_EQ(Views<TovaniAdsBanner>().size(), 1u);
    client->DestroyAd(AdTypes::REWARDED);
    EXPECT_EQ(Views<TovaniAdsBanner>().size(), 1u);
}

TEST_F(TovaniAdsShowTest, ANativeAdCanBePlacedOnTheScreen) {
    Synced();
    ASSERT_TRUE(client->ShowNativeAdWithPosition(300, 200));
    TovaniAdsNative& ad = *Views<TovaniAdsNative>()[0];
    EXPECT_EQ(ad.NativeObject->offset.x, 300);
    EXPECT_EQ(ad.NativeObject->offset.y, 200);
    EXPECT_EQ(ad.Components.PromoText->text(), "Run faster");
}

TEST_F(TovaniAdsShowTest, AFormatWithoutCreativesOrFilesShowsNothingAndLeavesNoView) {
    ServeTwoProjects();
    Serve("7/icon.png", "", 404);
    Sync();
    ASSERT_TRUE(client->FetchCompleted());
    EXPECT_FALSE(client->ShowVideo());              // no video in this catalogue
    EXPECT_FALSE(client->ShowVideoWithPosition(1, 1));
    EXPECT_FALSE(client->ShowIcon());               // project 7's icon never arrived
    EXPECT_FALSE(client->ShowInterstitial());       // nor its icon for the interstitial
    EXPECT_TRUE(client->ShowIcon());                // project 9's did
    EXPECT_TRUE(Views<TovaniAdsVideo>().empty());
    EXPECT_TRUE(Views<TovaniAdsInterstitial>().empty());
    EXPECT_EQ(Views<TovaniAdsIcon>().size(), 1u);
}

TEST_F(TovaniAdsShowTest, TheVideoViewIsReusedAndChainsClipsWithOneClickListener) {
    Synced();
    ASSERT_TRUE(client->ShowVideo());
    ASSERT_TRUE(client->ShowVideo());
    ASSERT_EQ(Views<TovaniAdsVideo>().size(), 1u);
    TovaniAdsVideo& view = *Views<TovaniAdsVideo>()[0];
    EXPECT_EQ(view.appName, "Nine");
    EXPECT_EQ(view.AppName->text(), "Nine");
    Frames(60 * 3);  // the two-second clip ends: the next video (project 7) plays in the same view
    EXPECT_EQ(Views<TovaniAdsVideo>().size(), 1u);
    EXPECT_EQ(view.appName, "Seven");
    EXPECT_TRUE(view.player()->isPlaying());
    Frames(60 * 2);
    EXPECT_EQ(view.appName, "Nine");
    engine::Button& button = *view.gameObject().GetComponentInChildren<engine::Button>();
    EXPECT_EQ(button.listenerCount(), 1u);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(engine::Links::Opened(), std::vector<std::string>{kNine});
    client->DestroyAd(AdTypes::VIDEO);
    Frames(1);
    EXPECT_TRUE(Views<TovaniAdsVideo>().empty());
    ASSERT_TRUE(client->ShowVideo());
    EXPECT_EQ(Views<TovaniAdsVideo>().size(), 1u);
}

TEST_F(TovaniAdsShowTest, AVideoThatDoesNotPlayLeavesNoView) {
    ServeTwoProjects("this is not a video");
    Sync();
    ASSERT_TRUE(client->FetchCompleted());
    EXPECT_FALSE(client->ShowVideo());
    EXPECT_FALSE(client->ShowVideoWithPosition(10, 10));
    Frames(1);
    EXPECT_TRUE(Views<TovaniAdsVideo>().empty());
}

}  // namespace
