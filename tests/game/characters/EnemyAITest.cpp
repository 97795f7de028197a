/*
 * Steps a Neighbor through built arenas and checks whom it chases, at what distance it catches,
 * when it wanders to a random point and when it stands still. The tests place characters on an
 * open row, set GameStart and then read the Neighbor's target, runner list and flags after a known
 * number of steps. Visibility is controlled through the runner's NavMeshAgent: switching it off
 * hides the runner, switching it on exposes it again. Tests that loop over cases destroy the grid
 * object and step once before building the next arena in the same world.
 */
#include "game/characters/EnemyAI.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/characters/AIComponent.h"
#include "game/characters/PlaneDistance.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "support/CharacterFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class NeighborAI : public testsupport::CharacterFixture {
protected:
    /// Runners that stand still where they are put: their decisions are switched off.
    AIComponent& StillRunner(Vector3 at) {
        AIComponent& r = Runner(at);
        // Only the AIComponent is switched off. The NavMeshAgent stays on, so the runner still
        // counts as exposed until a test hides it through AgentOf.
        r.SetEnabled(false);
        return r;
    }
    // Goes through the game object, so it accepts a component of either character type. The object
    // must carry a NavMeshAgent, because the result is dereferenced unchecked.
    static engine::NavMeshAgent& AgentOf(engine::Component& c) {
        return *c.gameObject().GetComponent<engine::NavMeshAgent>();
    }
};

TEST_F(NeighborAI, CatchesARunnerAtNinetyHundredthsButNotBeyond) {
    struct Case {
        const char* name;
        float distance;
        bool player;
        bool caught;
    };
    // The pairs sit on both sides of the limit: 0.9 itself still catches and 0.91 does not, for a
    // computer runner and for the player alike.
    const Case cases[] = {
        {"computer runner at 0.9", 0.9f, false, true},
        {"computer runner at 0.91", 0.91f, false, false},
        {"player's runner at 0.9", 0.9f, true, true},
        {"player's runner at 0.91", 0.91f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena();
        const float row = OpenRow();
        const Vector3 at{0, kFloor, row};
        // With the Neighbor at x = 0 on the same row, the runner's x is the plane distance itself,
        // so no rounding from a subtraction blurs the limit.
        const Vector3 runnerAt{c.distance, kFloor, row};
        // Exactly one of ai and player is set in each case, and the checks below pick the one that
        // is not null.
        AIComponent* ai = c.player ? nullptr : &Runner(runnerAt);
        PlayerControls* player = c.player ? &PlayerRunner(runnerAt) : nullptr;
        EnemyAI& neighbor = Neighbor(at);
        grid->GameStart = true;
        // The two character types are unrelated operands for the conditional, so one is cast to
        // their common base to give the expression a type.
        engine::Component& runner = ai ? static_cast<engine::Component&>(*ai) : *player;
        ASSERT_FLOAT_EQ(PlaneDistance(runner.gameObject().position(), neighbor.gameObject().position()), c.distance);
        // A single step, so the distance asserted above is still the one that decides the catch.
        Step();
        EXPECT_EQ(ai ? ai->caught : player->caught, c.caught);
        EXPECT_EQ(neighbor.characters.size(), c.caught ? 0u : 1u) << "a caught runner leaves the list for good";
        if (c.caught) {
            EXPECT_TRUE(neighbor.changePlayer) << "the next target is searched afresh";
        }
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(NeighborAI, ChasesTheNearestExposedRunnerTheEarlierOnATie) {
    Arena();
    const float row = OpenRow();
    AIComponent& left = StillRunner({-2, kFloor, row});
    AIComponent& right = StillRunner({2, kFloor, row});
    // About 1.12 units from the Neighbor (0.5 across, 1 along z), nearer than the 2 units of the
    // other two. It would win on distance if hiding did not rule it out.
    AIComponent& hidden = StillRunner({0.5f, kFloor, row + 1});
    EnemyAI& neighbor = Neighbor({0, kFloor, row});
    Step();
    AgentOf(hidden).SetEnabled(false);
    grid->GameStart = true;
    Step();
    EXPECT_EQ(neighbor.currentTarget.get(), &left.gameObject()) << "equal distance: the earlier in the list";
    EXPECT_EQ(neighbor.currentTargetIndex, 0);
    // Hidden runners are never chosen, however near.
    AgentOf(left).SetEnabled(false);
    Step();
    EXPECT_EQ(neighbor.currentTarget.get(), &right.gameObject());
}

TEST_F(NeighborAI, SticksToItsRunnerUntilItHidesThenTakesTheNearestExposed) {
    Arena();
    const float row = OpenRow();
    // Created first, so b leads the list although it is 3 units from the Neighbor and a only 1.5.
    // Picking a therefore shows that distance decides, not list order.
    AIComponent& b = StillRunner({2.5f, kFloor, row});
    AIComponent& a = StillRunner({-2, kFloor, row});
    EnemyAI& neighbor = Neighbor({-0.5f, kFloor, row});
    grid->GameStart = true;
    Step();
    ASSERT_EQ(neighbor.currentTarget.get(), &a.gameObject()) << "switched from the first in the list to the nearest";
    ASSERT_FALSE(neighbor.changePlayer);
    // b comes nearer than a: the Neighbor keeps chasing a.
    b.gameObject().SetPosition(neighbor.gameObject().position() + Vector3{1.0f, 0, 0});
    // b is now at 1.0 and a at 1.5. Both lie beyond the catch distance of 0.9, so the step tests
    // the choice of target and not a capture.
    a.gameObject().SetPosition(neighbor.gameObject().position() + Vector3{-1.5f, 0, 0});
    Step();
    EXPECT_EQ(neighbor.currentTarget.get(), &a.gameObject());
    // a hides: dropped in the next step for the nearest exposed runner.
    AgentOf(a).SetEnabled(false);
    Step();
    EXPECT_EQ(neighbor.currentTarget.get(), &b.gameObject());
}

TEST_F(NeighborAI, WithEveryRunnerHiddenItWandersAndFinishesTheLegBeforeChasing) {
    Arena();
    const float row = OpenRow();
    AIComponent& runner = StillRunner({2, kFloor, row});
    // Spawned half a cell up, as at its start point; its roaming point is a tile at floor level.
    EnemyAI& neighbor = Neighbor({-2, kFloor + 0.4f, row});
    GameObject* point = nullptr;
    for (TileBehavior* t : grid->Tiles)
        if (PlaneDistance(t->gameObject().position(), {-2, 0, row}) > 4) point = &t->gameObject();
    ASSERT_NE(point, nullptr);
    // With a single entry the choice of roaming point is certain, so the target can be compared
    // with it below.
    grid->RandomPoints = {point};
    Step();
    EXPECT_NEAR(neighbor.gameObject().position().y, kFloor, 1e-3f) << "it stands on the floor";
    // Hidden before the match starts, so the first running step finds no exposed runner and begins
    // a wander leg at once.
    AgentOf(runner).SetEnabled(false);
    grid->GameStart = true;
    Step();
    EXPECT_TRUE(neighbor.overide);
    EXPECT_EQ(neighbor.currentTarget.get(), point);
    AgentOf(runner).SetEnabled(true);  // out in the open again, mid-leg
    float distanceWhenChasing = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (neighbor.currentTarget.get() != &runner.gameObject()) return false;
            // Measured at the first check that sees the runner as target, which shows how near the
            // point the Neighbor was when it gave up the leg.
            distanceWhenChasing = PlaneDistance(neighbor.gameObject().position(), point->position());
            return true;
        },
        20))
        << "it chases once the leg is done";
    EXPECT_LE(distanceWhenChasing, 0.3f) << "not before it reached the point";
    EXPECT_FALSE(neighbor.overide);
}

TEST_F(NeighborAI, AWanderLegEndsWhenItsPointCannotBeReachedOrTakesTooLong) {
    struct Case {
        const char* name;
        int kind;  // 0: point under an obstacle, 1: point off the arena, 2: a far point, short legs
    };
    for (const Case c : {Case{"point under an obstacle", 0}, Case{"point off the arena", 1}, Case{"leg too long", 2}}) {
        SCOPED_TRACE(c.name);
        Arena(PlayerType::Runner, 12, 3, 5);
        const float row = OpenRow();
        AIComponent& runner = StillRunner({2, kFloor, row});
        EnemyAI& neighbor = Neighbor({-2, kFloor, row});
        GameObject* point = nullptr;
        // The last tile more than 6 units from the Neighbor's start serves the obstacle and
        // long-leg cases; the off-arena case replaces it below.
        for (TileBehavior* t : grid->Tiles)
            if (PlaneDistance(t->gameObject().position(), {-2, 0, row}) > 6) point = &t->gameObject();
        if (c.kind == 1) point = &Marker({40, 0, 40});
        if (c.kind == 0) {
            GameObject& o = world().CreateObject("Block");
            o.SetPosition({point->position().x, 0, point->position().z});
            auto& b = o.AddComponent<engine::NavMeshObstacle>();
            // Kept off while size and centre are set, so the obstacle is switched on with its
            // final shape.
            b.SetEnabled(false);
            // Reaches 0.6 to each side of the point and, with its centre at 0.5, from the ground
            // up to a height of 1, so the point lies under it.
            b.size = {1.2f, 1, 1.2f};
            b.center = {0, 0.5f, 0};
            b.SetEnabled(true);
        }
        // Covering more than 6 units in half a second would take over 12 units per second, so the
        // time limit is meant to end this leg. The other two cases keep the default limit.
        if (c.kind == 2) neighbor.wanderLegSeconds = 0.5f;
        grid->RandomPoints = {point};
        Step();
        AgentOf(runner).SetEnabled(false);
        grid->GameStart = true;
        Step();
        ASSERT_TRUE(neighbor.overide);
        // The runner is exposed again while the leg is under way, so the only thing holding back
        // the chase is the unfinished leg.
        AgentOf(runner).SetEnabled(true);
        EXPECT_TRUE(StepUntil([&] { return neighbor.currentTarget.get() == &runner.gameObject(); }, 12))
            << "the leg ended, so the Neighbor chases again";
        world().Destroy(&grid->gameObject());
        // Only the obstacle case creates a Block, so the lookup finds nothing in the others.
        if (GameObject* block = world().Find("Block")) world().Destroy(block);
        Step();
    }
}

TEST_F(NeighborAI, SpawnedAtTheOriginItChasesFromItsFirstSecondThoughTheMatchStartedLate) {
    // The chase's getting-nowhere clock starts with the chase, where the Neighbor stands: a
    // Neighbor at (0, 0, 0) whose match began after 3 s of countdown keeps its first runner.
    Arena(PlayerType::Runner, 12, 3, 7);
    // The place matters: at the origin, a remembered position that was never set and still holds
    // zeros looks the same as where the Neighbor really stands.
    const Vector3 origin{0, kFloor, 0};
    bool floorAtOrigin = false;
    for (TileBehavior* t : grid->Tiles) floorAtOrigin |= PlaneDistance(t->gameObject().position(), origin) < 0.01f;
    ASSERT_TRUE(floorAtOrigin) << "the seeded arena has a floor tile at the origin";
    // A runner some four units off: not caught within the second.
    GameObject* far = nullptr;
    for (TileBehavior* t : grid->Tiles)
        if (const float d = PlaneDistance(t->gameObject().position(), origin); d > 3.5f && d < 4.5f) far = &t->gameObject();
    ASSERT_NE(far, nullptr);
    AIComponent& runner = StillRunner(OnFloor(*far));
    EnemyAI& neighbor = Neighbor(origin);
    Step(static_cast<int>(4.0f / kStep));  // the countdown: the match starts at 4 game seconds
    // The Neighbor must still be at the origin after the countdown, or the test would no longer
    // cover that start.
    ASSERT_LT(PlaneDistance(neighbor.gameObject().position(), {0, 0, 0}), 0.01f);
    grid->GameStart = true;
    const float before = PlaneDistance(neighbor.gameObject().position(), runner.gameObject().position());
    // Checked after each step of the second, so even a short switch to a wander leg fails the test
    // and names the step.
    for (int i = 0; i < static_cast<int>(1.0f / kStep); ++i) {
        Step();
        ASSERT_EQ(neighbor.currentTarget.get(), &runner.gameObject()) << "step " << i;
        ASSERT_FALSE(neighbor.overide) << "no wander leg at step " << i;
    }
    EXPECT_LT(PlaneDistance(neighbor.gameObject().position(), runner.gameObject().position()), before - 1.0f)
        << "it ran at its runner";
}

TEST_F(NeighborAI, WithNoRunnerOrNoWanderPointItStands) {
    for (bool runners : {false, true}) {
        SCOPED_TRACE(runners ? "runners hidden, no wander point" : "no runner at all");
        Arena();
        const float row = OpenRow();
        AIComponent* runner = runners ? &StillRunner({2, kFloor, row}) : nullptr;
        EnemyAI& neighbor = Neighbor({-2, kFloor, row});
        // Leaves no point to wander to, so neither case offers the Neighbor a destination.
        grid->RandomPoints.clear();
        Step();
        if (runner) AgentOf(*runner).SetEnabled(false);
        grid->GameStart = true;
        const Vector3 at = neighbor.gameObject().position();
        Step(50);
        EXPECT_LT(PlaneDistance(neighbor.gameObject().position(), at), 0.05f);
        // A hidden runner stays in the list; being caught is what removes it, as the catch test
        // checks.
        EXPECT_EQ(neighbor.characters.size(), runners ? 1u : 0u);
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(NeighborAI, StandsIdleWhileTheMatchIsNotRunning) {
    Arena();
    const float row = OpenRow();
    StillRunner({2, kFloor, row});
    EnemyAI& neighbor = Neighbor({-2, kFloor, row});
    grid->GameStart = true;
    // Gets the Neighbor running first, so the checks after GameStart goes false show a real change
    // from Run to Idle.
    Step(10);
    EXPECT_EQ(neighbor.anim->GetCurrentStateName(), "Run");
    EXPECT_TRUE(neighbor.runParticle->activeSelf());
    grid->GameStart = false;
    Step(2);
    EXPECT_EQ(neighbor.anim->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(neighbor.agent->isStopped());
    // Taken after the two stopping steps, so movement while coming to a halt does not count
    // against the 0.05 allowed.
    const Vector3 at = neighbor.gameObject().position();
    Step(20);
    EXPECT_LT(PlaneDistance(neighbor.gameObject().position(), at), 0.05f);
}

TEST_F(NeighborAI, CatchesARunnerOutInTheOpenAndTheRunnerSinksAway) {
    Arena(PlayerType::Runner, 12, 3, 5);
    const float row = OpenRow();
    // Uses Runner and not StillRunner, because this runner has to move and make its own decisions.
    AIComponent& runner = Runner({2, kFloor, row});
    // A distance is not negative, so no Neighbor can be within -1.
    runner.enemyDetectDistance = -1;  // it never notices: it keeps unlocking tiles
    EnemyAI& neighbor = Neighbor({-2, kFloor, row}, 4);
    grid->GameStart = true;
    ASSERT_TRUE(StepUntil([&] { return runner.caught; }, 30));
    EXPECT_TRUE(neighbor.characters.empty());
    // The positions are read after the step that made the catch, so 0.1 is allowed on top of the
    // catch distance for movement within that step.
    EXPECT_LE(PlaneDistance(runner.gameObject().position(), neighbor.gameObject().position()),
              EnemyAI::kCatchDistance + 0.1f);
    // The capture and the disappearance are separate events: caught is set first, and the object
    // becomes inactive some steps later.
    EXPECT_TRUE(StepUntil([&] { return !runner.gameObject().activeSelf(); }, 4)) << "sunk and gone";
    EXPECT_TRUE(grid->GameStart) << "a computer runner's capture does not end the match";
}

}  // namespace
