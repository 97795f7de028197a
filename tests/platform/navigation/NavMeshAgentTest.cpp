/*
 * Exercises the navigation mesh agent against a small flat floor, from placement through walking,
 * stopping and warping to removal. Each test places agents through the shared fixture, gives them
 * destinations, steps the world frame by frame and compares position, velocity and path state with
 * planar distances that leave out height. The mesh has to be baked before an agent can join it or
 * accept a destination, so the baked floor comes first and the tests that need another state clear
 * or re-bake it. Having no path left is the sign of arrival on which the walking loops end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/navigation/NavigationFixture.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/ComponentTypes.h"
#include "support/LogCapture.h"

namespace {

using engine::Vector3;
using navtest::kFloorY;
using navtest::Planar;

/// A 9 x 9 floor (x and z from -4.5 to 4.5), baked.
class NavMeshAgent : public navtest::NavigationTest {
protected:
    // The base set-up comes first because the floor cells are created in its world, and the cells
    // must exist before the bake that reads them. A failed bake is a fatal failure here, so
    // GoogleTest skips the test body instead of running it without a mesh.
    void SetUp() override {
        NavigationTest::SetUp();
        Floor(-4, 4, -4, 4);
        ASSERT_TRUE(nav().Bake());
    }
};

TEST_F(NavMeshAgent, WalksToItsDestinationStandingOnTheMeshSurface) {
    auto& a = Agent({-3, 0.5f, -3});
    engine::GameObject& o = a.gameObject();
    ASSERT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(o.position().y, kFloorY, 1e-4f) << "placed 0.4 above the floor, it stands on it";
    EXPECT_FALSE(a.hasPath());
    const Vector3 target{3, kFloorY, 3};
    ASSERT_TRUE(a.SetDestination(target));
    EXPECT_TRUE(a.hasPath());
    // No frame has run since the request, so nothing is planned yet. The distance is the direct
    // one, about 8.49 for 6 along x and 6 along z.
    EXPECT_NEAR(a.remainingDistance(), Planar(o.position(), target), 1e-3f) << "pending: the straight distance";

    Seconds(0.5f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_GT(a.velocity().Magnitude(), 1.0f);
    EXPECT_LE(a.velocity().Magnitude(), a.speed() + 1e-3f);
    EXPECT_NEAR(a.remainingDistance(), Planar(o.position(), target), 0.05f) << "open floor: a straight path";
    // The way goes equally far along x and z, which is a yaw of 45 degrees. The wide tolerance
    // leaves room for a turn that is still finishing.
    EXPECT_NEAR(o.rotation().Yaw(), 45.0f, 5.0f) << "faces the way it walks";
    EXPECT_NEAR(o.position().y, kFloorY, 1e-4f) << "walks on the surface";

    EXPECT_GT(WalkUntilArrived(a), 0);
    EXPECT_LT(Planar(o.position(), target), 0.06f);
    EXPECT_NEAR(o.position().y, kFloorY, 1e-4f);
    // Exactly zero, not merely small: arrival ends the movement instead of letting the speed fade
    // out.
    EXPECT_EQ(a.velocity().Magnitude(), 0.0f);
    EXPECT_NEAR(a.destination().x, 3, 1e-4f);
    EXPECT_FLOAT_EQ(a.destination().y, kFloorY) << "the destination keeps its own y";
    const Vector3 rest = o.position();
    Seconds(0.5f);
    EXPECT_EQ(o.position(), rest) << "an arrived agent stays";
}

TEST_F(NavMeshAgent, StopsAtItsStoppingDistance) {
    const Vector3 target{3, kFloorY, 0};
    // With a stopping distance of 0 the agent may still halt up to 0.05 short, hence the max() in
    // the upper bounds.
    for (float stop : {0.0f, 0.1f, 1.0f, 2.5f}) {
        for (bool braking : {true, false}) {
            auto& a = Agent({-3, kFloorY, 0});
            a.SetStoppingDistance(stop);
            a.autoBraking = braking;
            ASSERT_TRUE(a.SetDestination(target));
            ASSERT_GT(WalkUntilArrived(a), 0) << stop;
            const float left = Planar(a.gameObject().position(), target);
            EXPECT_LE(left, std::max(stop, 0.05f) + 1e-4f) << "stop " << stop << " braking " << braking;
            // The lower bound allows 0.15 of overshoot past the stopping distance: at least 0.85
            // must be left for 1, and 2.35 for 2.5. For 0 and 0.1 it is negative and so holds for
            // whatever distance is left.
            EXPECT_GE(left, stop - 0.15f) << "stop " << stop << " braking " << braking;
            EXPECT_LE(a.remainingDistance(), std::max(stop, 0.05f) + 1e-4f);
            EXPECT_EQ(a.velocity().Magnitude(), 0.0f);
            world().Destroy(&a.gameObject());
            // Destruction takes effect during a frame. Without this step the next agent would be
            // created on the same start point while the old one still counted in the crowd.
            Frames(1);
        }
    }
}

TEST_F(NavMeshAgent, ArrivalIsSeenWithinItsReachWhateverTheStoppingDistance) {
    struct Case {
        float stop, reach;
    };
    // The reach is the stopping distance but at least 0.06: a stop of 0.03 gives 0.06, while 0.25
    // gives 0.25. Code that waits for an arrival should compare with this reach, since a bare
    // stopping distance of 0 may not be met.
    for (const Case c : {Case{0, 0.06f}, Case{0.03f, 0.06f}, Case{0.06f, 0.06f}, Case{0.25f, 0.25f}, Case{1, 1}}) {
        SCOPED_TRACE("stopping distance " + std::to_string(c.stop));
        auto& a = Agent({-3, kFloorY, 0});
        a.SetStoppingDistance(c.stop);
        EXPECT_FLOAT_EQ(a.arrivalReach(), c.reach);
        ASSERT_TRUE(a.SetDestination({3, kFloorY, 0}));
        ASSERT_GT(WalkUntilArrived(a), 0);
        EXPECT_LE(Planar(a.gameObject().position(), {3, kFloorY, 0}), a.arrivalReach())
            << "an arrived agent is always within its reach";
        // The status outlives the path: hasPath() is already false here, yet the result of the
        // finished walk can still be read.
        EXPECT_EQ(a.pathStatus(), engine::NavMeshPathStatus::Complete);
        world().Destroy(&a.gameObject());
        Frames(1);
    }
}

TEST_F(NavMeshAgent, StoppingFreezesItAndResumingWalksOnToTheSameDestination) {
    auto& a = Agent({-3, kFloorY, 0});
    const Vector3 target{3, kFloorY, 0};
    ASSERT_TRUE(a.SetDestination(target));
    Seconds(0.5f);
    a.SetStopped(true);
    EXPECT_TRUE(a.isStopped());
    // Checked before another frame runs, so the stop itself clears the velocity and not the next
    // crowd step.
    EXPECT_EQ(a.velocity().Magnitude(), 0.0f) << "halts at once";
    const Vector3 held = a.gameObject().position();
    Seconds(1.0f);
    EXPECT_EQ(a.gameObject().position(), held);
    EXPECT_TRUE(a.hasPath()) << "keeps its destination";
    EXPECT_NEAR(a.destination().x, 3, 1e-4f);

    // A new destination while stopped is kept for later.
    ASSERT_TRUE(a.SetDestination({3, kFloorY, 2}));
    Seconds(0.3f);
    EXPECT_EQ(a.gameObject().position(), held);

    a.SetStopped(false);
    EXPECT_GT(WalkUntilArrived(a), 0);
    EXPECT_LT(Planar(a.gameObject().position(), {3, 0, 2}), 0.06f);
}

TEST_F(NavMeshAgent, ADisabledAgentDoesNotMoveAndForgetsItsDestination) {
    auto& a = Agent({-3, kFloorY, 0});
    ASSERT_TRUE(a.SetDestination({3, kFloorY, 0}));
    Seconds(0.3f);
    a.SetEnabled(false);
    EXPECT_FALSE(a.isOnNavMesh());
    // The agent leaves the crowd within the SetEnabled call; no frame is needed in between.
    EXPECT_EQ(nav().agentCount(), 0u);
    const Vector3 held = a.gameObject().position();
    Seconds(1.0f);
    EXPECT_EQ(a.gameObject().position(), held);
    // Off the mesh a destination is refused, not stored for later. This differs from a stopped
    // agent, which stays on the mesh and accepts one.
    EXPECT_FALSE(a.SetDestination({0, kFloorY, 3}));
    EXPECT_EQ(a.velocity().Magnitude(), 0.0f);

    a.SetEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    Seconds(0.5f);
    EXPECT_LT(Planar(a.gameObject().position(), held), 1e-3f) << "enabled again, it waits for a destination";

    a.gameObject().SetActive(false);
    EXPECT_FALSE(a.isOnNavMesh()) << "deactivating the object takes it off too";
}

TEST_F(NavMeshAgent, EnabledBeforeTheBakeItJoinsAfterItSnappedOntoTheMesh) {
    // Drops the mesh baked by the set-up but leaves the floor cells in the world, so the later
    // Bake() can build it again from them.
    nav().Clear();
    auto& a = Agent({4.4f, 0.3f, 0});  // inside the rim's clearance
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination({0, kFloorY, 0}));
    Frames(3);
    ASSERT_TRUE(nav().Bake());
    ASSERT_TRUE(a.isOnNavMesh());
    // The floor ends at 4.5 and the walkable area keeps 0.4 clear of that rim: 4.5 - 0.4 = 4.1.
    EXPECT_NEAR(a.gameObject().position().x, 4.1f, 0.05f) << "moved onto the walkable area";
    EXPECT_NEAR(a.gameObject().position().y, kFloorY, 1e-4f) << "and down onto its surface";
    ASSERT_TRUE(a.SetDestination({-3, kFloorY, 0}));
    EXPECT_GT(WalkUntilArrived(a), 0);
}

TEST_F(NavMeshAgent, SpeedAndAccelerationChangesTakeEffectAtOnce) {
    auto& a = Agent({-4, kFloorY, 0});
    a.SetAcceleration(2);
    ASSERT_TRUE(a.SetDestination({4, kFloorY, 0}));
    Seconds(0.5f);
    EXPECT_NEAR(a.velocity().Magnitude(), 1.0f, 0.15f) << "2 units/s^2 for half a second";
    a.SetAcceleration(100);
    a.SetSpeed(1.5f);
    Seconds(0.2f);
    // At 100 units/s^2 the step from about 1.0 to 1.5 takes some 0.005 s, so 0.2 s is ample and
    // the speed limit alone decides the result.
    EXPECT_NEAR(a.velocity().Magnitude(), 1.5f, 0.05f);
    a.SetSpeed(0.5f);
    Seconds(0.2f);
    EXPECT_NEAR(a.velocity().Magnitude(), 0.5f, 0.05f);

    // Created only now so that the count below covers just the two rejected calls, one line for
    // each.
    testsupport::LogCapture log;
    a.SetSpeed(-1);
    a.SetStoppingDistance(-1);
    EXPECT_EQ(a.speed(), 0.5f) << "a bad value is ignored";
    EXPECT_EQ(a.stoppingDistance(), 0.0f);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(NavMeshAgent, FollowsItsObjectWhenSomethingElseMovesIt) {
    auto& a = Agent({0, kFloorY, 0});
    auto& other = Agent({2, kFloorY, 0});
    Frames(1);
    // A push (the physics body) and a hold off the mesh edge: the object stays where it is put.
    a.gameObject().SetPosition({0.5f, kFloorY, 0.3f});
    Frames(2);
    EXPECT_LT(Planar(a.gameObject().position(), {0.5f, 0, 0.3f}), 1e-4f);
    a.gameObject().SetPosition({4.3f, kFloorY, 0.3f});  // beyond the walkable area, still on the floor
    Frames(2);
    EXPECT_LT(Planar(a.gameObject().position(), {4.3f, 0, 0.3f}), 1e-4f) << "not pulled back onto the mesh";
    EXPECT_TRUE(a.isOnNavMesh());

    // The other agent walks around where the first one now stands.
    a.gameObject().SetPosition({-1.5f, kFloorY, 0});
    // Gives the crowd a frame to take over the new position before the other agent sets out along
    // z = 0, straight towards it.
    Frames(1);
    ASSERT_TRUE(other.SetDestination({-3, kFloorY, 0}));
    float closest = 10;
    // The loop ends on arrival or after 300 frames. The check after it tells the two apart, since
    // a blocked agent would still have a path.
    for (int i = 0; i < 300 && other.hasPath(); ++i) {
        Frames(1);
        closest = std::min(closest, Planar(other.gameObject().position(), a.gameObject().position()));
    }
    EXPECT_FALSE(other.hasPath());
    EXPECT_GT(closest, 0.45f) << "agents keep apart (two radii of 0.3, less a little give)";

    // Its own walk starts from where it was put.
    const Vector3 target = a.gameObject().position() + Vector3{0, 0, 3};
    ASSERT_TRUE(a.SetDestination(target));
    EXPECT_GT(WalkUntilArrived(a), 0);
    EXPECT_LT(Planar(a.gameObject().position(), target), 0.06f);
}

TEST_F(NavMeshAgent, SettingAMovingTargetEveryStepClosesInOnIt) {
    // Slower than the chaser, which keeps the fixture's default of 3.5, so the gap can close.
    auto& runner = Agent({3, kFloorY, -3}, 2.0f);
    auto& chaser = Agent({-3, kFloorY, -3});
    chaser.SetStoppingDistance(0.2f);
    const Vector3 legs[] = {{3, kFloorY, 3}, {-3, kFloorY, 3}, {-3, kFloorY, -3}};
    int leg = 0;
    ASSERT_TRUE(runner.SetDestination(legs[0]));
    float closest = 100;
    for (int i = 0; i < 6 * 60 && closest > 0.9f; ++i) {
        // A new destination in each frame must not restart the walk from rest, or the chaser would
        // never gain speed and the loop would run out.
        ASSERT_TRUE(chaser.SetDestination(runner.gameObject().position()));
        Frames(1);
        // The index keeps growing and the modulo wraps it, so after the third leg the runner heads
        // for the first corner again.
        if (!runner.hasPath()) runner.SetDestination(legs[++leg % 3]);
        closest = std::min(closest, Planar(chaser.gameObject().position(), runner.gameObject().position()));
    }
    // Two agents of radius 0.3 touch at 0.6, so 0.9 counts as caught without asking them to
    // overlap.
    EXPECT_LE(closest, 0.9f) << "caught up within six seconds";
}

TEST_F(NavMeshAgent, CharactersWithPhysicsBodiesPassEachOtherAndArrive) {
    // As in a match: dynamic bodies whose objects their agents move; they meet head-on.
    auto character = [&](Vector3 at) -> engine::NavMeshAgent& {
        auto& a = Agent(at);
        // The body and collider are added after the agent, so the agent has already joined the
        // mesh when physics starts to act on the object.
        a.gameObject().AddComponent<engine::Rigidbody>();
        a.gameObject().AddComponent<engine::CircleCollider>().radius = 0.3f;
        return a;
    };
    auto& left = character({-3, kFloorY, 0});
    // Starts 0.05 off the other's line, so the meeting is nearly but not exactly symmetric.
    auto& right = character({3, kFloorY, 0.05f});
    ASSERT_TRUE(left.SetDestination({3, kFloorY, 0}));
    ASSERT_TRUE(right.SetDestination({-3, kFloorY, 0}));
    float closest = 10;
    for (int i = 0; i < 8 * 60 && (left.hasPath() || right.hasPath()); ++i) {
        Frames(1);
        closest = std::min(closest, Planar(left.gameObject().position(), right.gameObject().position()));
    }
    EXPECT_FALSE(left.hasPath());
    EXPECT_FALSE(right.hasPath());
    EXPECT_LT(Planar(left.gameObject().position(), {3, 0, 0}), 0.1f);
    EXPECT_LT(Planar(right.gameObject().position(), {-3, 0, 0}), 0.1f);
    // The radii add up to 0.6; the bound of 0.5 tolerates a slight squeeze while they pass.
    EXPECT_GT(closest, 0.5f) << "they stepped aside rather than through each other";
    Frames(2);
    const engine::Vector2 body = left.gameObject().GetComponent<engine::Rigidbody>()->position();
    // Physics is two-dimensional here: the body's x and y stand for the object's x and z, so y has
    // to be compared with z.
    EXPECT_LT(std::hypot(body.x - left.gameObject().position().x, body.y - left.gameObject().position().z), 0.05f)
        << "the body follows its object";
}

TEST_F(NavMeshAgent, WarpMovesItOnlyOntoTheMesh) {
    auto& a = Agent({-3, kFloorY, -3});
    ASSERT_TRUE(a.SetDestination({-3, kFloorY, 3}));
    Frames(10);
    // Warping in mid-walk clears the velocity but keeps the destination, which is why the agent
    // can walk on at the end without a new request.
    ASSERT_TRUE(a.Warp({3, 0.2f, -3}));
    EXPECT_LT(Planar(a.gameObject().position(), {3, 0, -3}), 1e-4f);
    EXPECT_NEAR(a.gameObject().position().y, kFloorY, 1e-4f) << "on the surface, not at the warp's height";
    EXPECT_EQ(a.velocity().Magnitude(), 0.0f);
    // Far outside the floor, which ends at 4.5, so there is no mesh near enough to land on.
    EXPECT_FALSE(a.Warp({20, kFloorY, 20}));
    EXPECT_LT(Planar(a.gameObject().position(), {3, 0, -3}), 1e-4f) << "a failed warp moves nothing";
    EXPECT_GT(WalkUntilArrived(a), 0) << "walks on to its destination from there";
    EXPECT_LT(Planar(a.gameObject().position(), {-3, 0, 3}), 0.06f);
}

TEST_F(NavMeshAgent, StandsStillWhileTimeIsStoppedAndLeavesTheCrowdWhenDestroyed) {
    auto& a = Agent({-3, kFloorY, 0});
    ASSERT_TRUE(a.SetDestination({3, kFloorY, 0}));
    // Frames still run at a time scale of 0 but no game time passes in them, so the agent keeps
    // its destination and walks once the scale is back at 1.
    world().time().timeScale = 0;
    Seconds(0.5f);
    EXPECT_LT(Planar(a.gameObject().position(), {-3, 0, 0}), 1e-4f);
    world().time().timeScale = 1;
    Seconds(0.3f);
    EXPECT_GT(Planar(a.gameObject().position(), {-3, 0, 0}), 0.2f);

    world().Destroy(&a.gameObject());
    Frames(1);
    EXPECT_EQ(nav().agentCount(), 0u);
    // Further frames after the removal show that the crowd update copes with the agent being gone.
    Frames(5);
}

TEST_F(NavMeshAgent, AFullCrowdLetsALateAgentJoinWhenASlotFrees) {
    nav().settings.maxAgents = 2;
    // Bakes again so that the crowd is set up with the lowered limit.
    ASSERT_TRUE(nav().Bake());
    testsupport::LogCapture log;
    auto& a = Agent({-3, kFloorY, 0});
    // Takes the second and last slot; its reference is not needed.
    Agent({0, kFloorY, 0});
    auto& late = Agent({3, kFloorY, 0});
    EXPECT_FALSE(late.isOnNavMesh());
    EXPECT_TRUE(log.Contains("NavMeshAgent: the crowd is full; \"Agent\" waits"));
    a.SetEnabled(false);
    // The waiting agent is let in during a frame and needs no call of its own.
    Frames(1);
    EXPECT_TRUE(late.isOnNavMesh());
}

TEST_F(NavMeshAgent, TemplateValuesAreReadAndBadOnesKeepTheDefaults) {
    testsupport::LogCapture log;
    // Prototype() returns a factory, and each call of it makes a component. These are inspected
    // without being attached to an object, so only the values read from the template are tested.
    auto make = engine::ComponentTypes::Prototype("NavMeshAgent", engine::Json::parse(R"({
        "speed": 2.3, "acceleration": 11, "angularSpeed": 360, "stoppingDistance": 0.2,
        "radius": 0.4, "height": 1.6, "autoBraking": false})"));
    ASSERT_TRUE(make);
    auto a = std::static_pointer_cast<engine::NavMeshAgent>(make());
    EXPECT_FLOAT_EQ(a->speed(), 2.3f);
    EXPECT_FLOAT_EQ(a->acceleration(), 11);
    EXPECT_FLOAT_EQ(a->angularSpeed, 360);
    EXPECT_FLOAT_EQ(a->stoppingDistance(), 0.2f);
    EXPECT_FLOAT_EQ(a->radius(), 0.4f);
    EXPECT_FLOAT_EQ(a->height(), 1.6f);
    EXPECT_FALSE(a->autoBraking);
    EXPECT_TRUE(log.lines.empty());

    // A negative speed, text in place of a number and a zero radius are each refused on their own,
    // leaving the defaults 3.5, 0 and 0.3. The log was empty up to this point, so what it holds
    // afterwards comes from this template.
    auto bad = std::static_pointer_cast<engine::NavMeshAgent>(engine::ComponentTypes::Prototype(
        "NavMeshAgent", engine::Json::parse(R"({"speed": -1, "stoppingDistance": "far", "radius": 0})"))());
    EXPECT_FLOAT_EQ(bad->speed(), 3.5f);
    EXPECT_FLOAT_EQ(bad->stoppingDistance(), 0);
    EXPECT_FLOAT_EQ(bad->radius(), 0.3f);
    EXPECT_TRUE(bad->autoBraking);
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
