/*
 * Tests which creative is shown next and what the views do with it. The rotation tests fill the
 * client's catalogue by hand and need no server, while the show tests sync a two-project catalogue
 * first. Show calls return just success or failure, so the views themselves are looked up in the
 * world afterwards. Positions, cached files and open views carry over from one call to the next
 * within a test, so the order of the calls decides the expected project.
 */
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

// These have to match the download links that ServeTwoProjects() puts in its records.
const std::string kSeven = "https://play.google.com/store/apps/details?id=seven";
const std::string kNine = "https://play.google.com/store/apps/details?id=nine";

// Gives an empty string when the file cannot be opened, and ServeTwoProjects() then lists no
// videos.
std::string Clip() {
    std::ifstream in(std::string(TILECHASE_RESOURCES) + "/../tools/backend/tovaniads/ads/101/promo.mp4",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TovaniAdsRotationTest : public testsupport::HouseAdsFixture {
protected:
    struct Entry {
        // As the walks below show, 1 serves icons and banners, 2 serves interstitials and native
        // ads, and 4 serves videos.
        int kind;
        int project;
        bool cached = true;  ///< its creative file is in the cache
    };
    void Catalogue(const std::vector<Entry>& entries) {
        client->crossPromoURLs.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            // The index makes each path unique: entry 1 of project 101 becomes 101/c1. Two entries
            // of one project can thus have one file present and the other missing.
            const std::string link = std::to_string(e.project) + "/c" + std::to_string(i);
            client->crossPromoURLs.push_back({"App", e.project, e.kind, link, ""});
            // The content is no picture. Choosing the next ad needs the file to be there, not to
            // decode.
            if (e.cached) Write(link, "creative");
        }
    }
    // `position` has to refer to the client's own field. SelectNextAd() is also called with a
    // plain -1, so the new index comes back through that field, and a copy would stay where it
    // was.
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
    Catalogue({{1, 100}, {2, 101}, {1, 101}, {4, 103}, {2, 104}, {1, 104}, {4, 106}});
    // Icons sit at indexes 0, 2 and 5, so five shows starting from -1 give 0, 2, 5 and then wrap
    // to 0, 2. Banners walk the same entries but begin at 0 again, because they keep their own
    // position.
    EXPECT_EQ(Walk(AdTypes::ICON, client->currentIcon, 5), (std::vector<int>{0, 2, 5, 0, 2}));
    EXPECT_EQ(Walk(AdTypes::BANNER, client->currentBanner, 4), (std::vector<int>{0, 2, 5, 0}));
    EXPECT_EQ(client->currentBannerProject, 100);
    EXPECT_EQ(Walk(AdTypes::INTERSTITIAL, client->currentInterstitial, 3), (std::vector<int>{1, 4, 1}));
    EXPECT_EQ(client->currentInterstitialProject, 101);
    EXPECT_EQ(Walk(AdTypes::NATIVE, client->currentNative, 2), (std::vector<int>{1, 4}));
    // Two native shows end at index 4, project 104, although the interstitials over the same
    // entries stopped at index 1.
    EXPECT_EQ(client->currentNativeProject, 104);
    EXPECT_EQ(Walk(AdTypes::VIDEO, client->currentVideo, 3), (std::vector<int>{3, 6, 3}));
    EXPECT_EQ(client->currentIcon, 2);  // untouched by the others
}

TEST_F(TovaniAdsRotationTest, AFormatWithoutItsKindOrRewardedChangesNothing) {
    Catalogue({{1, 100}, {1, 102}, {2, 102}});
    client->SelectNextAd(AdTypes::VIDEO, client->currentVideo);
    EXPECT_EQ(client->currentVideo, -1);
    client->SelectNextAd(AdTypes::REWARDED, -1);
    EXPECT_EQ(client->currentIcon, -1);
    EXPECT_EQ(client->currentInterstitial, -1);
    // With a single entry of its kind, at index 2, the rotation wraps straight back to it.
    EXPECT_EQ(Walk(AdTypes::INTERSTITIAL, client->currentInterstitial, 3), (std::vector<int>{2, 2, 2}));
}

// An interstitial or native ad needs its own picture and its project's icon. Index 3 is passed
// over for lack of project 101's icon and index 5 for lack of its own file, while index 7 counts
// because its icon stands at index 8.
TEST_F(TovaniAdsRotationTest, EntriesWhoseCreativeNeverArrivedTakeNoTurn) {
    Catalogue({{1, 100},
               {1, 101, false},  // project 101's only icon is missing
               {2, 100},
               {2, 101},  // so its interstitial cannot show either
               {1, 102},
               {2, 102, false},
               {4, 100, false},  // the only video
               {2, 103},
               {1, 103}});  // an icon after its project's interstitial still counts
    EXPECT_EQ(Walk(AdTypes::ICON, client->currentIcon, 4), (std::vector<int>{0, 4, 8, 0}));
    EXPECT_EQ(Walk(AdTypes::BANNER, client->currentBanner, 3), (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(Walk(AdTypes::INTERSTITIAL, client->currentInterstitial, 3), (std::vector<int>{2, 7, 2}));
    EXPECT_EQ(Walk(AdTypes::NATIVE, client->currentNative, 2), (std::vector<int>{2, 7}));
    EXPECT_EQ(client->currentNativeProject, 103);
    // The only video has no file, so the position stays at its starting value of -1.
    EXPECT_EQ(Walk(AdTypes::VIDEO, client->currentVideo, 2), (std::vector<int>{-1, -1}));
}

TEST_F(TovaniAdsRotationTest, PromoTextsComeFromTheProjectOrAreEmpty) {
    client->crossPromoData = {CrossPromoData(3), CrossPromoData(5)};
    client->crossPromoData[1].PromoMessage = {"only one"};
    // Project 3 is known but has no texts and project 4 is not known at all; both give an empty
    // string.
    EXPECT_EQ(client->GetPromoText(3), "");
    EXPECT_EQ(client->GetPromoText(4), "");
    // Repeated because a project with several texts may give any of them; with one text each call
    // must return that one.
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

// The answers are ready on the server but Sync() is never called, so the refusal comes from the
// unfinished catalogue.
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
    // The served interstitial is 16 wide and the icon 8, so the width proves which picture landed
    // here.
    EXPECT_EQ(first.Components.AdImage->texture->width, 16);
    EXPECT_EQ(first.Components.AdBG->texture, first.Components.AdImage->texture);
    ASSERT_NE(first.Components.Icon->texture, nullptr);
    // Pixels are stored red, green, blue, so byte 0 is the red of project 7's icon and byte 2 the
    // blue of project 9's.
    EXPECT_EQ(first.Components.Icon->texture->pixels[0], 255);  // project 7's red icon
    // Closed before the next show, so that index 0 of the views is the second ad. `first` must not
    // be used after this.
    first.CloseInterstitial();
    ASSERT_TRUE(client->ShowInterstitial());
    TovaniAdsInterstitial& second = *Views<TovaniAdsInterstitial>()[0];
    EXPECT_EQ(second.appName, "Nine");
    EXPECT_EQ(second.Components.Icon->texture->pixels[2], 255);  // project 9's blue icon
    // Project 9 has two texts and either may be picked, so the check accepts both.
    EXPECT_TRUE(std::set<std::string>({"Build towers", "Defend"}).count(second.Components.PromoText->text()));
}

TEST_F(TovaniAdsShowTest, TheCloseButtonWaitsThreeSecondsOfGameTime) {
    Synced();
    ASSERT_TRUE(client->ShowInterstitial());
    TovaniAdsInterstitial& ad = *Views<TovaniAdsInterstitial>()[0];
    engine::Button& close = *ad.Components.CloseBtn;
    EXPECT_FALSE(close.interactable);
    // At 60 frames a second this is about 2.8 of the 3 seconds, so the ring is over nine tenths
    // full while a tap still does nothing. The 20 frames further down pass the mark.
    Frames(170);
    EXPECT_FALSE(close.interactable);
    EXPECT_FALSE(close.Click());
    EXPECT_GT(ad.Components.CloseFill->fillAmount(), 0.9f);
    Frames(20);
    EXPECT_TRUE(close.interactable);
    EXPECT_TRUE(close.Click());
    EXPECT_TRUE(Views<TovaniAdsInterstitial>().empty());
}

TEST_F(TovaniAdsShowTest, WhileTheGameIsPausedTheCloseButtonWaitsThreeRealSeconds) {
    Synced();
    struct Case {
        float timeScale;
        int realSeconds;  // until the close button takes a tap
        const char* what;
    };
    // Scales of 0.01 and below count as paused and use real time. At 0.5 game time still rules, so
    // three game seconds take six real ones.
    for (const Case c : {Case{1.0f, 3, "the default scale"}, Case{0.01f, 3, "the pause screen's scale"},
                         Case{0.001f, 3, "under the consent dialogue"}, Case{0, 3, "time stopped"},
                         Case{0.5f, 6, "slowed but not paused: game time"}}) {
        SCOPED_TRACE(c.what);
        world().time().timeScale = c.timeScale;
        ASSERT_TRUE(client->ShowInterstitial());
        TovaniAdsInterstitial& ad = *Views<TovaniAdsInterstitial>()[0];
        // Stops 12 frames short of the mark and then goes 12 past it: 168 and 192 frames for three
        // seconds, 348 and 372 for six. The margin keeps the test clear of the exact frame.
        Frames(static_cast<int>(60 * c.realSeconds) - 12);
        EXPECT_FALSE(ad.Components.CloseBtn->interactable);
        Frames(24);
        EXPECT_TRUE(ad.Components.CloseBtn->interactable);
        EXPECT_FLOAT_EQ(ad.Components.CloseFill->fillAmount(), 1);
        // Each case must find its own ad at index 0, so the old one is closed and a frame passes
        // before the time scale changes again.
        ad.CloseInterstitial();
        Frames(1);
    }
}

TEST_F(TovaniAdsShowTest, AnAdShownJustBeforeThePauseCountsRealTimeOnceTheGameIsPaused) {
    Synced();
    ASSERT_TRUE(client->ShowInterstitial());  // the pause screen asks for its ad, then slows time
    TovaniAdsInterstitial& ad = *Views<TovaniAdsInterstitial>()[0];
    // Half a second of game time, which must still count after the pause begins. With the 138
    // paused frames that makes 2.8 seconds, and the last 30 bring it to 3.3. Had the wait
    // restarted at the pause, 168 frames would not be enough.
    Frames(30);
    world().time().timeScale = 0.01f;
    Frames(138);
    EXPECT_FALSE(ad.Components.CloseBtn->interactable);
    Frames(30);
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
    // Each format keeps its own position, so the first show of all four is project 7 and the four
    // clicks record the same link.
    EXPECT_EQ(engine::Links::Opened(), std::vector<std::string>(4, kSeven));
}

TEST_F(TovaniAdsShowTest, ShowingTwiceLeavesTwoViewsAndDestroyTakesDownOnlyThatFormat) {
    Synced();
    ASSERT_TRUE(client->ShowIcon());
    ASSERT_TRUE(client->ShowIcon());
    ASSERT_TRUE(client->ShowBanner());
    EXPECT_EQ(Views<TovaniAdsIcon>().size(), 2u);
    // The second icon show moved on to project 9 although the first view is still open.
    EXPECT_EQ(Views<TovaniAdsIcon>()[1]->appName, "Nine");
    client->DestroyAd(AdTypes::ICON);
    EXPECT_TRUE(Views<TovaniAdsIcon>().empty());
    EXPECT_EQ(Views<TovaniAdsBanner>().size(), 1u);
    // No view belongs to this format, so the call must leave the banner alone.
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

TEST_F(TovaniAdsShowTest, ACreativeThatNeverArrivedIsPassedOverAndAFormatWithoutOneShowsNothing) {
    ServeTwoProjects();
    // Comes after ServeTwoProjects() because it replaces the good answer registered there for the
    // same path.
    Serve("7/icon.png", "", 404);
    Sync();
    ASSERT_TRUE(client->FetchCompleted());
    EXPECT_FALSE(client->ShowVideo());  // no video in this catalogue
    EXPECT_FALSE(client->ShowVideoWithPosition(1, 1));
    // Project 7's icon never arrived: its icon, banner, interstitial and native turns go to 9.
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_TRUE(client->ShowIcon());
        EXPECT_TRUE(client->ShowBanner());
        EXPECT_TRUE(client->ShowInterstitial());
        EXPECT_TRUE(client->ShowNativeAd());
    }
    EXPECT_TRUE(Views<TovaniAdsVideo>().empty());
    // Views are never closed in this test, so two turns leave two of each format, and both must
    // name project 9.
    const auto twiceNine = [](const auto& views) {
        std::vector<std::string> names;
        for (const auto* v : views) names.push_back(v->appName);
        return names == std::vector<std::string>{"Nine", "Nine"};
    };
    EXPECT_TRUE(twiceNine(Views<TovaniAdsIcon>()));
    EXPECT_TRUE(twiceNine(Views<TovaniAdsBanner>()));
    EXPECT_TRUE(twiceNine(Views<TovaniAdsInterstitial>()));
    EXPECT_TRUE(twiceNine(Views<TovaniAdsNative>()));
}

TEST_F(TovaniAdsShowTest, TheVideoViewIsReusedAndChainsClipsWithOneClickListener) {
    Synced();
    ASSERT_TRUE(client->ShowVideo());
    // The second call moves from project 7 to project 9 in the view that is already open, instead
    // of adding another as the icons do.
    ASSERT_TRUE(client->ShowVideo());
    ASSERT_EQ(Views<TovaniAdsVideo>().size(), 1u);
    TovaniAdsVideo& view = *Views<TovaniAdsVideo>()[0];
    EXPECT_EQ(view.appName, "Nine");
    EXPECT_EQ(view.AppName->text(), "Nine");
    // Three seconds are enough for one clip change and leave the next clip half played. The two
    // seconds further down bring the change back to project 9.
    Frames(60 * 3);  // the two-second clip ends: the next video (project 7) plays in the same view
    EXPECT_EQ(Views<TovaniAdsVideo>().size(), 1u);
    EXPECT_EQ(view.appName, "Seven");
    EXPECT_TRUE(view.player()->isPlaying());
    Frames(60 * 2);
    EXPECT_EQ(view.appName, "Nine");
    engine::Button& button = *view.gameObject().GetComponentInChildren<engine::Button>();
    // Four clips have been shown in this view by now. If each had added a listener, one tap would
    // open several links.
    EXPECT_EQ(button.listenerCount(), 1u);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(engine::Links::Opened(), std::vector<std::string>{kNine});
    client->DestroyAd(AdTypes::VIDEO);
    Frames(1);
    EXPECT_TRUE(Views<TovaniAdsVideo>().empty());
    // After the view was taken down the client must create a new one rather than reuse the old.
    ASSERT_TRUE(client->ShowVideo());
    EXPECT_EQ(Views<TovaniAdsVideo>().size(), 1u);
}

// The body is refused during the sync but the catalogue still completes, so both calls have video
// entries and no file to play.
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
