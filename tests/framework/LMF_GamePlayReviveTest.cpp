// The revive after a lost match, on a real arena: only a video played to its end brings the
// player's runner back, once a match, and the match's final outcome pays only what it earned
// beyond the loss.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "assembly/autopilot/Autopilot.h"
#include "framework/LMF_GamePlay.h"
#include "framework/MenuFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlaneDistance.h"
#include "game/characters/PlayerControls.h"
#include "game/characters/RunnerRevival.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {

using TovaniInteractive::Shared::PlacementNames;

// Reaches a real arena through the menus and loses the match there. The test plays the part of the
// ad layer: requests for a video are collected in asked, and invoking videoCompleted reports that
// one was played to its end.
class GamePlayRevive : public testsupport::MenuFixture {
protected:
    /// A match as a runner under way (3 computer runners, difficulty 2, the small arena), its
    /// revive video answered by this test.
    void StartMatch() {
        OpenScene();
        ui().GameSelection();
        FadeThrough();
        ui().StartGamePlay();
        ASSERT_NE(GameManager::Instance().gManager.get(), nullptr);
        GameManager::Instance().gManager->CustomGame(PlayerType::Runner, 2, 3, 0);
        // Leaves time for the arena to be laid out before the screen is looked up and the
        // countdown begins.
        Seconds(1.5f);
        flow = world().FindObjectOfType<LMF_GamePlay>();
        ASSERT_NE(flow, nullptr);
        // With a video always on offer, a missing revive button in these tests has to come from
        // another rule.
        flow->adGate.IsRewardVideoAvailable = [] { return true; };
        flow->adGate.ShowRewardedVideo = [this](PlacementNames p) { asked.push_back(p); };
        // The screen is given the address of the event, so it must be a fixture member and not a
        // local of this method.
        flow->adGate.RewardedVideoCompleted = &videoCompleted;
        flow->ContinueGame();
        Seconds(4.5f);
        grid = GameManager::Instance().gManager.get();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->GameStart);
        ASSERT_EQ(grid->playerType, PlayerType::Runner);
        player = world().FindObjectOfType<PlayerControls>();
        neighbor = world().FindObjectOfType<EnemyAI>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(neighbor, nullptr);
    }

    /// Puts the player's runner down on the floor tile `tile` and lets the contacts run.
    void StandOn(const TileBehavior& tile) {
        player->gameObject().SetPosition(tile.gameObject().position());
        // Setting the position alone triggers nothing; the frames let zones and holes notice the
        // runner.
        Frames(3);
    }

    /// The first floor tile at least `distance` from every safe zone.
    const TileBehavior* OpenTile(float distance = 2.0f) const {
        for (const TileBehavior* t : grid->Tiles) {
            bool clear = true;
            // One zone that is too near turns clear false for good, so later zones cannot make the
            // tile acceptable again.
            for (const engine::GameObject* z : grid->safezones)
                clear = clear && PlaneDistance(t->gameObject().position(), z->position()) >= distance;
            if (clear) return t;
        }
        // Null means that every tile lies too close to a zone; LoseInTheOpen asserts on it before
        // using the tile.
        return nullptr;
    }

    /// The free zone nearest to `from`, judged before the revive.
    const Safezone* NearestFreeZone(engine::Vector3 from) const {
        // Stays null when no zone is free. Of two zones equally far away the first in the list
        // wins, because the comparison is strict.
        const Safezone* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const Safezone* z : grid->safezoneBeh)
            if (z->IsFree() && PlaneDistance(from, z->gameObject().position()) < bestDistance) {
                best = z;
                bestDistance = PlaneDistance(from, z->gameObject().position());
            }
        return best;
    }

    /// Caught out in the open, the loss dialogue up with the revive offered.
    void LoseInTheOpen() {
        const TileBehavior* tile = OpenTile();
        ASSERT_NE(tile, nullptr);
        StandOn(*tile);
        // A runner hidden in a zone has its agent switched off, so an enabled agent shows that it
        // can be caught here.
        ASSERT_TRUE(player->agent->enabled()) << "out of every zone";
        player->Caught();
        // Covers the delay between the catch and the loss dialogue.
        Seconds(2);
        ASSERT_TRUE(Shown(flow->GameLooseDialogue.get()));
        ASSERT_TRUE(Shown(flow->ReviveButton.get()));
    }

    LMF_GamePlay* flow = nullptr;
    GridManager* grid = nullptr;
    PlayerControls* player = nullptr;
    EnemyAI* neighbor = nullptr;
    // Invoking it stands for a video watched to the end; a video closed early is simply never
    // followed by it.
    engine::Event videoCompleted;
    // Placements in the order of the requests, so its size also tells how often a video was asked
    // for.
    std::vector<PlacementNames> asked;
};

TEST_F(GamePlayRevive, AWatchedVideoBringsTheRunnerBackHiddenInTheNearestFreeZoneAndTheMatchGoesOn) {
    StartMatch();
    LoseInTheOpen();
    const int tilesLeft = grid->LevelTiles;
    const int paidAtTheLoss = SaveData::Instance()->Coins;
    EXPECT_EQ(paidAtTheLoss, player->ScoreFactor()) << "the loss paid its reward";
    // Must be worked out before the revive, which moves the runner and takes the zone.
    const Safezone* expected = NearestFreeZone(player->gameObject().position());
    ASSERT_NE(expected, nullptr);

    flow->Revive();
    ASSERT_EQ(asked, std::vector<PlacementNames>{PlacementNames::LevelFailed});
    EXPECT_TRUE(player->caught) << "nothing changes until the video has played";
    videoCompleted.Invoke();

    EXPECT_FALSE(player->caught);
    EXPECT_FALSE(player->gameObject().GetChild(0)->activeSelf()) << "the caught marker is gone";
    // The reverse of the check in LoseInTheOpen: the agent goes off again because the runner now
    // sits in a zone.
    EXPECT_FALSE(player->agent->enabled()) << "hidden";
    EXPECT_FALSE(expected->IsFree());
    EXPECT_LT(PlaneDistance(player->gameObject().position(), expected->gameObject().position()), 1e-3f);
    EXPECT_FALSE(Shown(flow->GameLooseDialogue.get()));
    EXPECT_FALSE(Shown(flow->ReviveButton.get()));
    EXPECT_FALSE(Shown(flow->RewardPanel.get()));
    EXPECT_TRUE(Shown(flow->tapToPlay.get())) << "the player taps to play on";
    EXPECT_FALSE(flow->GameEnded);
    EXPECT_EQ(grid->LevelTiles, tilesLeft) << "unlocked tiles stay unlocked";

    flow->ContinueGame();
    Seconds(4.5f);
    EXPECT_TRUE(grid->GameStart);
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    // Time for the Neighbor to reach the runner if hiding did not protect it.
    Seconds(2);
    EXPECT_FALSE(player->caught) << "hidden, the runner is safe";

    // Five more tiles, then the win: it pays those five only, and advances the sub-level.
    const int sublevel = SaveData::Instance()->Sublevel;
    // The win pays the difference from the loss. If the loss paid 3, the factor is now 8, the
    // reward text reads 5 and the coins end at 3 + 5 = 8, not 11.
    player->SetScoreFactor(player->ScoreFactor() + 5);
    GameManager::Instance().GameWin();
    Seconds(2);
    EXPECT_EQ(SaveData::Instance()->Coins, paidAtTheLoss + 5);
    EXPECT_EQ(flow->RewardText->text(), "5");
    EXPECT_EQ(SaveData::Instance()->Sublevel, sublevel + 1);
}

TEST_F(GamePlayRevive, AMatchIsRevivedOnceAndASecondLossOffersNothing) {
    StartMatch();
    LoseInTheOpen();
    flow->Revive();
    videoCompleted.Invoke();
    ASSERT_FALSE(player->caught);
    flow->ContinueGame();
    Seconds(4.5f);

    // Caught is called directly, so the second loss does not depend on the runner leaving its
    // zone.
    player->Caught();
    Seconds(2);
    EXPECT_TRUE(Shown(flow->GameLooseDialogue.get()));
    EXPECT_FALSE(Shown(flow->ReviveButton.get()));
    // Calls the revive past its hidden button and even completes a video. The once-a-match rule
    // therefore has to hold in the revive itself, not only in what the dialogue shows.
    flow->Revive();
    videoCompleted.Invoke();
    EXPECT_TRUE(player->caught);
    EXPECT_TRUE(Shown(flow->GameLooseDialogue.get()));
}

TEST_F(GamePlayRevive, AVideoClosedEarlyOrNotAskedForChangesNothingAndTheOfferCountsDown) {
    StartMatch();
    LoseInTheOpen();
    // The event may fire for other videos, so a completion counts only after Revive has asked for
    // one.
    videoCompleted.Invoke();  // a video the revive never asked for
    EXPECT_TRUE(player->caught);
    flow->Revive();           // closed early: no completion follows
    // Read after the request, to show that asking for a video does not stop the countdown.
    const float fill = flow->ReviveFill->fillAmount();
    Seconds(250);             // the dialogue's pause time scale: 2.5 game seconds
    EXPECT_TRUE(player->caught);
    EXPECT_TRUE(Shown(flow->GameLooseDialogue.get()));
    EXPECT_LT(flow->ReviveFill->fillAmount(), fill) << "the offer counts down on";
}

TEST_F(GamePlayRevive, ARunnerFallenIntoAHoleComesBackWithItsControlsAndTheHoleUndone) {
    StartMatch();
    // Any piece tagged as a hole will do; if there are several, the last one found is used.
    engine::GameObject* hole = nullptr;
    for (engine::GameObject* piece : grid->gameObject().children())
        if (piece->CompareTag("Hole")) hole = piece;
    if (!hole) GTEST_SKIP() << "this arena has no hole";
    player->gameObject().SetPosition(hole->position());
    Frames(3);
    // A fall switches the controls component off, which a plain catch does not test, so this
    // revive has more to restore.
    ASSERT_FALSE(player->enabled()) << "the fall ended the match";
    Seconds(2);
    ASSERT_TRUE(Shown(flow->ReviveButton.get()));
    flow->Revive();
    videoCompleted.Invoke();

    EXPECT_TRUE(player->enabled());
    // The hole's animators must be off again, otherwise the fall would still be playing after the
    // runner has returned.
    for (engine::GameObject* child : hole->children()) {
        if (auto* fall = child->GetComponentInChildren<engine::Animator>(true)) {
            EXPECT_FALSE(fall->enabled());
        }
    }
    // Coming back on top of the hole would set off the same fall again.
    EXPECT_GT(PlaneDistance(player->gameObject().position(), hole->position()), 0.5f);
}

TEST_F(GamePlayRevive, OnTheNeighborSideNoReviveIsOffered) {
    StartMatch();
    // Only the side is changed on a match set up for a runner with a video available, so the side
    // alone explains the missing offer.
    grid->playerType = PlayerType::Neighbor;  // a computer runner got away
    GameManager::Instance().GameLoose();
    Seconds(2);
    EXPECT_TRUE(Shown(flow->GameLooseDialogue.get()));
    EXPECT_FALSE(Shown(flow->ReviveButton.get()));
}

TEST_F(GamePlayRevive, WithEveryZoneTakenTheRunnerComesBackOnTheFreeTileFarthestFromTheNeighbor) {
    StartMatch();
    LoseInTheOpen();
    // With no free zone left, the choice has to fall back to the open floor tiles.
    for (Safezone* z : grid->safezoneBeh) z->SetIsFree(false);
    const engine::Vector3 threat = neighbor->gameObject().position();
    // The last argument lists the positions already occupied, none in this first call.
    const auto spot = RunnerRevival::ChooseSpot(*grid, player->gameObject().position(), threat, {});
    ASSERT_TRUE(spot.has_value());
    // A null zone marks a spot in the open, where the runner is not hidden.
    EXPECT_EQ(spot->zone, nullptr);
    // Works out the greatest distance independently of ChooseSpot, and compares distances rather
    // than tiles because several tiles may be equally far.
    float farthest = 0;
    for (const TileBehavior* t : grid->Tiles) farthest = std::max(farthest, PlaneDistance(t->gameObject().position(), threat));
    EXPECT_FLOAT_EQ(PlaneDistance(spot->position, threat), farthest);

    // A character standing there takes that tile: the next farthest is chosen.
    const auto next = RunnerRevival::ChooseSpot(*grid, player->gameObject().position(), threat, {spot->position});
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(PlaneDistance(next->position, spot->position), 0.1f);
    // Equality is allowed, since a second tile may lie exactly as far from the Neighbor as the
    // first.
    EXPECT_LE(PlaneDistance(next->position, threat), farthest);

    // And the revive puts the runner there, in the open, left alone by the Neighbor.
    flow->Revive();
    videoCompleted.Invoke();
    EXPECT_FALSE(player->caught);
    EXPECT_TRUE(player->agent->enabled()) << "out in the open";
    flow->ContinueGame();
    // Just past the countdown instead of the usual 4.5 seconds, so that sampling begins at the
    // very start of play. Ten samples of 0.15 s then span 1.5 s.
    Seconds(4.1f);
    ASSERT_TRUE(grid->GameStart);
    for (int i = 0; i < 10; ++i) {  // the first 1.5 s of play
        Seconds(0.15f);
        EXPECT_NE(neighbor->currentTarget.get(), &player->gameObject()) << "spared for its first seconds, " << i;
    }
}

TEST_F(GamePlayRevive, InAttractModeTheBotTakesTheReviveOnceAndPlaysOn) {
    struct Case {
        const char* name;
        // Whether the test reports the video as completed after the bot has asked for it.
        bool videoPlaysToTheEnd;
    };
    for (const Case c : {Case{"video watched", true}, Case{"no video paid", false}}) {
        SCOPED_TRACE(c.name);
        StartMatch();
        auto& bot = world().CreateObject("Bot").AddComponent<Autopilot>();
        bot.playOn = true;
        GameManager::Instance().gameType = GameType::Arcade;  // attract mode plays arcade: REPLAY shows
        LoseInTheOpen();
        // Kept for comparing addresses only; after a replay it points at a destroyed manager and
        // must not be dereferenced.
        GridManager* lost = grid;
        Seconds(bot.dialogueSeconds + 0.5f);
        ASSERT_EQ(asked, std::vector<PlacementNames>{PlacementNames::LevelFailed}) << "the bot pressed REVIVE";
        if (c.videoPlaysToTheEnd) {
            videoCompleted.Invoke();
            Seconds(5.5f);  // the bot taps to play; 3, 2, 1, "GO"
            EXPECT_FALSE(player->caught);
            EXPECT_TRUE(grid->GameStart) << "the revived match goes on";
            EXPECT_EQ(GameManager::Instance().gManager.get(), lost);
        } else {
            // A second wait at the same dialogue: with the revive already asked for, the bot has
            // to choose the replay, which builds a new manager.
            Seconds(bot.dialogueSeconds + 1.5f);
            EXPECT_EQ(asked.size(), 1u) << "the revive is asked for once an arena";
            EXPECT_NE(GameManager::Instance().gManager.get(), lost) << "the bot replayed instead";
        }
        // Gives each case a new world inside one test. The framework calls SetUp before and
        // TearDown after the whole body, so this pair has to run in reverse order. The request
        // list outlives the world and is cleared by hand.
        TearDown();
        SetUp();
        asked.clear();
    }
}

}  // namespace
