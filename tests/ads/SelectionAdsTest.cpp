// The character selection's rewarded video, asked of the mediation wrapper itself: the watch
// button follows the wrapper's availability, a press plays the wrapper's video (not the
// placement gate's), and only the video watched to its end pays 20 coins.

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "framework/LMF_PlayerSelection.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"

namespace {

class SelectionAdsTest : public testsupport::AdsFixture {
protected:
    /// The packaged selection panel with the ad calls it ships with, opened.
    LMF_PlayerSelection& OpenSelection() {
        GameManager::Instance().InitializeGame();
        const engine::Template* t = engine::Resources::LoadTemplate("Game/PlayerSelection");
        EXPECT_NE(t, nullptr);
        engine::GameObject& o = world().Instantiate(*t);
        auto* selection = o.GetComponent<LMF_PlayerSelection>();
        EXPECT_NE(selection, nullptr);
        o.SetActive(true);
        return *selection;
    }
    int Coins() const { return SaveData::Instance()->Coins; }
};

TEST_F(SelectionAdsTest, TheWatchButtonFollowsTheWrappersVideo) {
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
        LMF_PlayerSelection& selection = OpenSelection();
        ASSERT_NE(selection.watchVideoButton.get(), nullptr);
        EXPECT_EQ(selection.watchVideoButton->interactable, c.offered);
        selection.ShowRewardedVideo();  // a press on a button that is off does nothing either
        EXPECT_EQ(sandbox().rewardedVideoShowing(), c.offered);
        TearDown();
        SetUp();
    }
}

TEST_F(SelectionAdsTest, TheVideoIsTheWrappersAndPaysOnlyWhenWatchedToTheEnd) {
    StartedWrapper();
    LMF_PlayerSelection& selection = OpenSelection();
    const int before = Coins();
    ASSERT_TRUE(selection.watchVideoButton->interactable);
    ASSERT_TRUE(selection.watchVideoButton->Click());
    EXPECT_TRUE(sandbox().rewardedVideoShowing());
    EXPECT_TRUE(log.Contains("Coinweave: Showing RewardedVideo."));
    EXPECT_FALSE(log.Contains("Lumenframe: Rewarded Video Called ----------> Generic"))
        << "asked of the wrapper, not of the placement gate";
    Seconds(4.9f);  // the sandbox's video rewards after 5 s
    EXPECT_EQ(Coins(), before);
    Seconds(0.2f);
    EXPECT_EQ(Coins(), before + 20);
    EXPECT_EQ(selection.CoinsAmount->text(), std::to_string(before + 20));
}

}  // namespace
