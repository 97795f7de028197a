// The gameplay screen asks the placement gate: the revive offer only while a rewarded video is
// there, its button plays one, and the pause button shows the pause placement's ad.

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "assembly/GamePlayScene.h"
#include "framework/GamePlayAdGate.h"
#include "framework/LMF_GamePlay.h"
#include "game/GameManager.h"
#include "game/characters/PlayerControls.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace {

class GamePlayAdsTest : public testsupport::AdsFixture {
protected:
    LMF_GamePlay& Screen() {
        GameManager::Instance().InitializeGame();
        GamePlayScene::Register(world());
        world().Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
        EXPECT_TRUE(GamePlayScene::ShowMatchScreen(world()));  // the scene opens on the menu
        Frames(1);
        LMF_GamePlay* screen = GamePlayScene::Screen(world());
        EXPECT_NE(screen, nullptr);
        // A runner of the player's, for the revive to bring back.
        world().CreateObject("Runner").AddComponent<PlayerControls>().isNeighbor = false;
        return *screen;
    }
};

TEST_F(GamePlayAdsTest, TheReviveOfferFollowsTheRewardedVideosAvailability) {
    struct Case {
        const char* name;
        bool wrapper;
        float fill;
        bool offered;
    };
    for (const Case c : {Case{"no ad layer", false, 1, false}, Case{"video loaded", true, 1, true},
                         Case{"no video to be had", true, 0, false}}) {
        SCOPED_TRACE(c.name);
        Answer(c.fill, 0);
        if (c.wrapper) StartedWrapper();
        LMF_GamePlay& screen = Screen();
        ASSERT_TRUE(screen.EnableReviveSystem);
        screen.GameLoose();
        ASSERT_NE(screen.ReviveButton.get(), nullptr);
        EXPECT_EQ(screen.ReviveButton->activeSelf(), c.offered);
        TearDown();
        SetUp();
    }
}

TEST_F(GamePlayAdsTest, TheReviveButtonPlaysTheGatesRewardedVideo) {
    StartedWrapper();
    LMF_GamePlay& screen = Screen();
    screen.GameLoose();
    screen.Revive();
    EXPECT_TRUE(sandbox().rewardedVideoShowing());
    EXPECT_TRUE(log.Contains("Lumenframe: Rewarded Video Called ----------> LevelFailed"));
    const auto& calls = sandbox().calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "ShowRewardedVideo");
    EXPECT_EQ(calls.back().detail, "LevelFailed") << "the revive's placement reaches the SDK";
}

TEST_F(GamePlayAdsTest, ThePauseAdGoesThroughTheGateAndIsDroppedBeforeMediationStarts) {
    GamePlayAdGate gate = GamePlayAdGate::ThroughAdsManager();
    gate.ShowAds({true, TovaniInteractive::Shared::PlacementNames::PauseScreen,
                  TovaniInteractive::Shared::PlacementTypes::Network});
    EXPECT_TRUE(log.Contains("Lumenframe: Adweave Instance Not Available !"));
    StartedWrapper();
    gate.ShowAds({true, TovaniInteractive::Shared::PlacementNames::PauseScreen,
                  TovaniInteractive::Shared::PlacementTypes::Network});
    EXPECT_TRUE(sandbox().interstitialShowing());
}

TEST_F(GamePlayAdsTest, PausingAMatchShowsNoAdWithThePackagedPlacementsAndTheRotationsAdOnceSwitchedOn) {
    using TovaniInteractive::Shared::PlacementNames;
    using TovaniInteractive::Shared::PlacementTypes;
    LMFSettings::ResetInstance();  // the packaged settings: no ad on pause
    ASSERT_FALSE(LMFSettings::GetPlacementByName(PlacementNames::PauseScreen)->Use);
    StartedWrapper();
    Screen();
    engine::GameObject* pause = world().Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(sandbox().interstitialShowing());
    EXPECT_TRUE(log.Contains("Lumenframe: Ads are turned off for this Placement !"));
    EXPECT_EQ(save->TovaniAdsConditionalCounter, 0);
    GamePlayScene::Screen(world())->ResumeGame();

    // The backend may switch the placement on (as a "Both" one): the rotation's ad then shows.
    // Counter 0 asks for a house ad; with no house-ads client it falls back to the network card.
    Frames(1);
    GamePlayScene::Screen(world())->PausePlacement = AdPlacements{true, PlacementNames::PauseScreen, PlacementTypes::Both};
    ASSERT_TRUE(pause->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(sandbox().interstitialShowing());
    EXPECT_EQ(save->TovaniAdsConditionalCounter, 1);
    Frames(1);
    ASSERT_NE(sandbox().views().interstitialCloseButton(), nullptr);
    sandbox().views().interstitialCloseButton()->Click();
    EXPECT_FALSE(sandbox().interstitialShowing());
}

}  // namespace
