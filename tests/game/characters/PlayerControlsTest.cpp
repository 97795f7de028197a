/*
 * Checks how a player-controlled character steers, hides, unlocks tiles, falls, escapes, catches
 * and is caught in a small arena. An arena has to be built before the character, because placing
 * it and starting the match both go through the shared grid. Movement tests then feed pointer
 * events and advance the world in fixed steps. Contact tests mostly call the enter and exit
 * handlers directly, so their effects can be read without steering the body there. Where a test
 * loops over cases, it destroys the grid and runs one step before the next arena is built.
 */
#include "game/characters/PlayerControls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/GameManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/PlaneDistance.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"
#include "support/CharacterFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::ComponentCalls;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class PlayerControlsTest : public testsupport::CharacterFixture {
protected:
    // Drags are given in screen pixels and become directions on the floor, so the world needs the
    // game's own camera before a character is steered.
    void SetUp() override {
        CharacterFixture::SetUp();
        world().Instantiate(*engine::Resources::LoadTemplate("Game/MainCamera"));
    }
    engine::Input& input() { return world().Service<engine::Input>(); }
    /// The player's character at x = −2 of an open row, started, the match running.
    PlayerControls& Player(bool neighbor = false) {
        const Vector3 at{-2, kFloor, OpenRow()};
        PlayerControls& p = neighbor ? PlayerNeighbor(at) : PlayerRunner(at);
        // The step lets the character start and touch the tile below it. The score is cleared only
        // afterwards, and the match is started last, so tests begin from a score of 0.
        Step();
        p.SetScoreFactor(0);  // the tile it was put on does not count
        grid->GameStart = true;
        return p;
    }
    // The middle of the 1280 x 720 screen, so a drag of 200 pixels either way still ends on
    // screen: 840 across or 560 up.
    static constexpr Vector2 kCentre{640, 360};
};

TEST_F(PlayerControlsTest, ADragSteersAtASpeedThatGrowsWithItUpToTheTop) {
    struct Case {
        const char* name;
        Vector2 drag;  // pixels of the 1280 x 720 screen
        Vector3 direction;
        // The bounds follow from the scale below. Half of the 72 pixels gives 0.5, and ten pixels
        // give 10 / 72, about 0.14. Two pixels across are 0.34 units against the 7.2 that top
        // speed needs, about 0.05.
        float minFraction, maxFraction;  // of top speed
    };
    // At depth −105 one pixel of drag is about 0.17 world units across and 0.1 up the screen;
    // top speed takes a drag of a tenth of the screen's height up it (72 pixels here).
    const Case cases[] = {
        {"right, far", {200, 0}, {1, 0, 0}, 1, 1},
        {"left, far", {-200, 0}, {-1, 0, 0}, 1, 1},
        {"up the screen, far", {0, 200}, {0, 0, 1}, 1, 1},
        {"down, far", {0, -200}, {0, 0, -1}, 1, 1},
        {"up, a tenth of the height", {0, 73}, {0, 0, 1}, 1, 1},
        {"up, half of that", {0, 36}, {0, 0, 1}, 0.47f, 0.53f},
        {"down, ten pixels: slow enough to creep past a hole", {0, -10}, {0, 0, -1}, 0.1f, 0.2f},
        {"right, two pixels", {2, 0}, {1, 0, 0}, 0.02f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena();
        PlayerControls& p = Player();
        // The press gets a step of its own, so the drag has a starting point before the pointer
        // moves away from it.
        input().PointerDown(kCentre);
        Step();
        input().PointerMove({kCentre.x + c.drag.x, kCentre.y + c.drag.y});
        Step(2);
        const Vector3 v = p.rb->velocity();
        const float speed = v.Magnitude();
        EXPECT_GE(speed, p.speed * c.minFraction - 1e-3f);
        EXPECT_LE(speed, p.speed * c.maxFraction + 1e-3f) << "never faster than speed";
        // The length of direction carries the fraction of top speed, so it is not a unit vector: a
        // 36 pixel drag leaves it near 0.5.
        EXPECT_NEAR(p.direction.Magnitude(), speed / p.speed, 1e-3f);
        // Dividing by the speed leaves only the heading. A dot product above 0.999 allows it to be
        // off by about 2.5 degrees.
        EXPECT_GT(Vector3::Dot(v * (1 / speed), c.direction), 0.999f);
        EXPECT_EQ(p.anim->GetCurrentStateName(), "Run");
        EXPECT_TRUE(p.runParticle->activeSelf());
        input().PointerUp({kCentre.x + c.drag.x, kCentre.y + c.drag.y});
        Step(2);
        // A release clears both ends of the drag, so the next press does not start with the old
        // offset.
        EXPECT_EQ(p.beginVector, Vector2{});
        EXPECT_EQ(p.endVector, Vector2{});
        // The old grid has to be gone before the next case builds its own, hence the step after
        // the destroy.
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(PlayerControlsTest, ItTurnsSmoothlyTowardsWhereItRuns) {
    Arena();
    PlayerControls& p = Player();
    // A known start at yaw 0 leaves exactly 90 degrees to turn towards +x, which the figures below
    // rely on.
    p.gameObject().SetRotation(engine::Quaternion::Identity());  // facing +z
    input().PointerDown(kCentre);
    Step();
    input().PointerMove({kCentre.x + 200, kCentre.y});  // runs along +x
    Step(2);
    // Each step turns a fraction step time × rotationSpeed (0.04) of the way that is left.
    float previous = p.gameObject().rotation().Yaw();
    // Two steps of 0.04 turn 3.6 and then about 3.5 degrees, roughly 7 in all, which is why 10 is
    // the limit for a turn without a snap.
    EXPECT_GT(previous, 0.0f);
    EXPECT_LT(previous, 10.0f) << "no snap";
    Step(20);
    const float yaw = p.gameObject().rotation().Yaw();
    EXPECT_GT(yaw, previous);
    // After 2 + 20 steps the part still left is 0.96 to the power 22, about 0.41, so the yaw is
    // near 53 degrees. The tolerance of 6 leaves room for a turn that begins a step or two later.
    EXPECT_NEAR(yaw, 90.0f * (1 - std::pow(0.96f, 22.0f)), 6.0f);
}

TEST_F(PlayerControlsTest, HoldingStillRunsOnTheSpotWithTheEffectShowing) {
    Arena();
    PlayerControls& p = Player();
    const Vector3 at = p.gameObject().position();
    const engine::Quaternion turn = p.gameObject().rotation();
    // Without a move the drag has no length, so there is neither a speed nor a heading to turn to.
    // The run animation and effect depend on the pointer being down, not on the velocity.
    input().PointerDown(kCentre);
    Step(5);
    EXPECT_EQ(p.rb->velocity().Magnitude(), 0.0f);
    EXPECT_LT(PlaneDistance(p.gameObject().position(), at), 1e-3f);
    EXPECT_TRUE(p.gameObject().rotation().ApproximatelyEquals(turn));
    EXPECT_EQ(p.anim->GetCurrentStateName(), "Run");
    EXPECT_TRUE(p.runParticle->activeSelf());
    input().PointerUp(kCentre);
    Step(2);
    EXPECT_EQ(p.anim->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(p.runParticle->activeSelf());
}

TEST_F(PlayerControlsTest, AnUnsteeredBodyComesToRestAsOnAFloorWithFriction) {
    struct Case {
        const char* name;
        bool caught;
    };
    for (const Case c : {Case{"released", false}, Case{"caught while running", true}}) {
        SCOPED_TRACE(c.name);
        Arena();
        PlayerControls& p = Player();
        input().PointerDown(kCentre);
        Step();
        input().PointerMove({kCentre.x + 200, kCentre.y});
        Step(10);
        ASSERT_NEAR(p.rb->velocity().Magnitude(), p.speed, 1e-3f) << "steering is not slowed by the damping";
        const Vector3 from = p.gameObject().position();
        // When caught, the pointer stays down with its drag still held, so the body can only come
        // to rest if being caught ends the steering.
        if (c.caught) p.Caught();
        else input().PointerUp({kCentre.x + 200, kCentre.y});
        Step(100);
        EXPECT_LT(p.rb->velocity().Magnitude(), 0.01f) << "at rest after two seconds";
        EXPECT_LT(PlaneDistance(p.gameObject().position(), from), 1.0f) << "it slid less than a cell";
        // Lifts the pointer for the caught case too, so that no press is carried over into the
        // next one.
        input().PointerUp({kCentre.x + 200, kCentre.y});
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(PlayerControlsTest, APushAboveTopSpeedIsCutBackInTheNextFrame) {
    Arena();
    PlayerControls& p = Player();
    // The velocity is set on the body with no drag at all, so the limit has to act on the body
    // itself and not just on the speed that steering asks for.
    p.rb->SetVelocity({10, 0, 0});
    Step();
    EXPECT_LE(p.rb->velocity().Magnitude(), p.speed + 1e-4f);
}

TEST_F(PlayerControlsTest, AFreeSafeZoneHidesTheRunnerAndLeavingAnyTakenZoneFreesIt) {
    Arena();
    PlayerControls& p = Player();
    Safezone& zone = *grid->safezoneBeh[InnerSafezone()];
    GameObject& zoneObject = zone.gameObject();

    // An enabled agent stands for a runner that can be chased. Entering a free zone switches it
    // off and takes the zone, and the exit has to undo both.
    ComponentCalls::TriggerEnter(p, ColliderOf(zoneObject));
    EXPECT_FALSE(p.agent->enabled()) << "hidden: the Neighbor may not chase it";
    EXPECT_FALSE(zone.IsFree());
    EXPECT_TRUE(zoneObject.GetComponent<engine::NavMeshObstacle>()->enabled());
    EXPECT_FALSE(zone.col->activeSelf()) << "the player's runner shows no blocker";

    ComponentCalls::TriggerExit(p, ColliderOf(zoneObject));
    EXPECT_TRUE(zone.IsFree());
    EXPECT_TRUE(p.agent->enabled());

    // A zone someone else holds gives no cover, but leaving it frees it all the same.
    zone.SetIsFree(false);
    // The zone was marked as taken by hand, so entering changes nothing for the runner. The exit
    // then frees it without asking who had taken it.
    ComponentCalls::TriggerEnter(p, ColliderOf(zoneObject));
    EXPECT_TRUE(p.agent->enabled());
    ComponentCalls::TriggerExit(p, ColliderOf(zoneObject));
    EXPECT_TRUE(zone.IsFree());
}

TEST_F(PlayerControlsTest, ARunnerSteppingFromOneZoneIntoTheNextStaysHiddenAndGetsThere) {
    // Seed 56 lays two safe zones side by side at (3, 0) and (3, 1).
    Arena(PlayerType::Runner, 10, 3, 56);
    auto zoneAt = [&](float x, float z) -> Safezone& {
        // Zones are found by their place on the floor, because their order in the list comes from
        // the random layout. The two lists run in parallel, so one index serves both.
        for (std::size_t i = 0; i < grid->safezones.size(); ++i)
            if (PlaneDistance(grid->safezones[i]->position(), {x, 0, z}) < 0.01f) return *grid->safezoneBeh[i];
        // A fatal assertion returns without a value, which does not compile in a function that
        // returns a reference. The failure is therefore recorded and the first zone handed back so
        // the test can go on.
        ADD_FAILURE() << "no zone at " << x << ", " << z;
        return *grid->safezoneBeh[0];
    };
    Safezone& first = zoneAt(3, 0);
    Safezone& second = zoneAt(3, 1);
    // Player() would put the runner on an open row, so it is placed here directly on the first
    // zone. The first step then already hides it, as the two assertions below require.
    PlayerControls& p = PlayerRunner(OnFloor(first.gameObject()));
    Step();
    grid->GameStart = true;
    ASSERT_FALSE(p.agent->enabled());
    ASSERT_FALSE(first.IsFree());

    // Up the screen is +z: straight from the first zone into the middle of the second.
    input().PointerDown(kCentre);
    Step();
    input().PointerMove({kCentre.x, kCentre.y + 200});
    // Here real movement produces the contacts, unlike in the test above. The limit ends the wait
    // if the runner is held back in the first zone.
    const bool arrived = StepUntil([&] { return p.gameObject().position().z >= 1.0f; }, 2.0f);
    EXPECT_TRUE(arrived) << "put back into the first zone; stands at z " << p.gameObject().position().z;
    input().PointerUp({kCentre.x, kCentre.y + 200});
    Step(10);
    // Leaving the first zone must not switch the agent back on while the second one covers the
    // runner. First free, second taken and agent off together show that the handover worked.
    EXPECT_FALSE(p.agent->enabled()) << "still hidden: it never left cover";
    EXPECT_TRUE(first.IsFree());
    EXPECT_FALSE(second.IsFree());
    EXPECT_GT(p.gameObject().position().z, 0.8f);

    // Out of the second zone onto the floor: seen again.
    input().PointerDown(kCentre);
    // The release ended the earlier drag, so a new press needs its own step before the pointer
    // moves again.
    Step();
    input().PointerMove({kCentre.x, kCentre.y + 200});
    EXPECT_TRUE(StepUntil([&] { return p.gameObject().position().z >= 2.0f; }, 2.0f));
    EXPECT_TRUE(second.IsFree());
    EXPECT_TRUE(p.agent->enabled());
}

TEST_F(PlayerControlsTest, TilesCountOnceAndTheLastOpensTheGateOnce) {
    for (bool alreadyOpening : {false, true}) {
        SCOPED_TRACE(alreadyOpening ? "a computer runner opened it first" : "the gate is closed");
        Arena();
        PlayerControls& p = Player();
        UnlockAllBut({3, 4});
        // With two tiles still locked both counts start at 2 and drop by one for each unlock,
        // while the player's own score climbs from 0 to 2.
        GameManager::Instance().Score = grid->LevelTiles;
        // Only the flag is set and the doors keep their obstacles. An obstacle that is still on at
        // the end therefore shows that the last tile did not open the gate a second time.
        if (alreadyOpening) grid->OpenGate = true;
        GameObject& tile = grid->Tiles[3]->gameObject();
        ComponentCalls::TriggerEnter(p, ColliderOf(tile));
        // The same contact again: the tile is unlocked by now, so the score must stay at 1 and the
        // tiles left at 1.
        ComponentCalls::TriggerEnter(p, ColliderOf(tile));
        EXPECT_EQ(p.ScoreFactor(), 1) << "a tile counts on its first unlock only";
        EXPECT_EQ(grid->LevelTiles, 1);
        EXPECT_EQ(GameManager::Instance().Score, 1);
        EXPECT_EQ(p.tb.get(), grid->Tiles[3]);
        // One tile is still locked, so the flag must be just as the case set it up.
        EXPECT_EQ(grid->OpenGate, alreadyOpening);
        ComponentCalls::TriggerEnter(p, ColliderOf(grid->Tiles[4]->gameObject()));
        EXPECT_EQ(p.ScoreFactor(), 2);
        EXPECT_EQ(grid->LevelTiles, 0);
        EXPECT_TRUE(grid->OpenGate);
        for (GameObject* door : grid->Door)
            EXPECT_EQ(door->GetComponent<engine::NavMeshObstacle>()->enabled(), alreadyOpening)
                << "the runner who opens the gate makes it passable";
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(PlayerControlsTest, AHoleLosesTheMatchForEitherSide) {
    struct Case {
        const char* name;
        bool neighbor;
        bool withAnimator;
    };
    const Case cases[] = {
        {"runner", false, true},
        {"neighbor", true, true},
        {"a hole without its animator child", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena(c.neighbor ? PlayerType::Neighbor : PlayerType::Runner);
        PlayerControls& p = Player(c.neighbor);
        GameObject& hole = Tagged("Hole");
        if (!c.withAnimator)
            for (GameObject* child : hole.children()) world().Destroy(child);
        ComponentCalls::TriggerEnter(p, ColliderOf(hole));
        EXPECT_FALSE(p.enabled()) << "no more frames, steps or contacts";
        EXPECT_FALSE(grid->GameStart);
        // The animator sits on the hole's first child. In the case that destroys the children
        // there is nothing to look up, yet the match must still be lost.
        if (c.withAnimator) {
            EXPECT_TRUE(hole.GetChild(0)->GetComponent<engine::Animator>()->enabled());
        }
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(PlayerControlsTest, TheExitWinsForARunnerOnly) {
    for (bool neighbor : {false, true}) {
        SCOPED_TRACE(neighbor ? "neighbor" : "runner");
        Arena(neighbor ? PlayerType::Neighbor : PlayerType::Runner);
        PlayerControls& p = Player(neighbor);
        ComponentCalls::TriggerEnter(p, ColliderOf(Tagged("Exit")));
        // One comparison covers both sides: the runner's exit ends the match, so the flag is
        // false, while for the Neighbor it stays true.
        EXPECT_EQ(grid->GameStart, neighbor);
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(PlayerControlsTest, ANeighborPlayerCatchesRunnersAndWinsWithTheLast) {
    Arena(PlayerType::Neighbor);
    // Both runners exist before the player is added, so the step inside Player() starts them all
    // and the count of runners left is 2.
    AIComponent& first = Runner(OnFloor(grid->Tiles[0]->gameObject()));
    AIComponent& second = Runner(OnFloor(grid->Tiles[1]->gameObject()));
    PlayerControls& p = Player(true);
    ASSERT_EQ(grid->PlayerLeft, 2);
    EXPECT_EQ(first.Enemy(), &p.gameObject()) << "the player's Neighbor is whom the runners watch";

    GameObject& stranger = Marker({0, kFloor, 0}, "Runners");  // tagged, but no runner AI
    stranger.AddComponent<engine::Rigidbody>();
    // The tag alone must not count as a catch. Without the runner AI the score stays 0 and both
    // runners remain.
    ComponentCalls::CollisionEnter(p, stranger.AddComponent<engine::CircleCollider>());
    EXPECT_EQ(p.ScoreFactor(), 0);
    EXPECT_EQ(grid->PlayerLeft, 2);

    ComponentCalls::CollisionEnter(p, ColliderOf(first.gameObject()));
    EXPECT_TRUE(first.caught);
    EXPECT_EQ(p.ScoreFactor(), 1);
    EXPECT_EQ(grid->PlayerLeft, 1);
    EXPECT_TRUE(grid->GameStart);
    // The count goes from 1 to 0 here, and only reaching 0 ends the match; the catch before it
    // left the match running.
    ComponentCalls::CollisionEnter(p, ColliderOf(second.gameObject()));
    EXPECT_EQ(grid->PlayerLeft, 0);
    EXPECT_FALSE(grid->GameStart) << "the last catch wins";
}

TEST_F(PlayerControlsTest, ARunnerTouchingTheNeighborIsCaughtOnce) {
    testsupport::LogCapture log;
    Arena();
    PlayerControls& p = Player();
    // A bare object with the tag, a body and a collider is enough here: the runner needs no
    // Neighbor AI on what it touches to be caught.
    GameObject& neighbor = Marker({0, kFloor, 0}, "Neighbor");
    neighbor.AddComponent<engine::Rigidbody>();
    auto& body = neighbor.AddComponent<engine::CircleCollider>();
    ComponentCalls::CollisionEnter(p, body);
    EXPECT_TRUE(p.caught);
    EXPECT_TRUE(p.gameObject().GetChild(0)->activeSelf()) << "the caught marker";
    // The contact made the first call and this is the second, hence two log lines although the
    // runner is caught already.
    p.Caught();
    int calls = 0;
    for (const auto& l : log.lines) calls += l.text == "Caught Called";
    EXPECT_EQ(calls, 2) << "every call logs";
    EXPECT_TRUE(grid->GameStart) << "the match runs on for a second of real time";
    Step();
    EXPECT_EQ(p.anim->GetCurrentStateName(), "Caught");
    EXPECT_FALSE(p.runParticle->activeSelf());
    // For a free runner a drag this long means top speed, so a velocity of exactly 0 shows that
    // being caught cuts the input off.
    input().PointerDown(kCentre);
    input().PointerMove({kCentre.x + 200, kCentre.y});
    Step(10);
    EXPECT_EQ(p.rb->velocity().Magnitude(), 0.0f) << "input is ignored";
    // Together with the steps already run, this takes the clock past the one second delay, after
    // which the match has to be over.
    world().RunSeconds(1.0f, kStep);
    EXPECT_FALSE(grid->GameStart);
}

TEST_F(PlayerControlsTest, ThePlayersNeighborStandsOnTheFloorAndOnlyLogsWhenCaught) {
    testsupport::LogCapture log;
    Arena(PlayerType::Neighbor);
    // Player() would set the character down at floor height, so it is placed directly at the
    // grid's raised spawn point to show that it comes down by itself.
    PlayerControls& p = PlayerNeighbor(grid->EnemyPosition);
    Step();
    EXPECT_NEAR(p.gameObject().position().y, kFloor, 1e-3f) << "spawned half a cell up, it stands on the floor";
    // For the Neighbor the call leaves a log line but does not set the flag, so it can never count
    // as caught.
    p.Caught();
    EXPECT_FALSE(p.caught);
    EXPECT_TRUE(log.Contains("Caught Called"));
}

}  // namespace
