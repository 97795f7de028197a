// Bodies and shapes: blocking, shape placement, body types, the layer matrix, vertical spans.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace testsupport {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Shares the fixture's helpers without adding state. A table-driven test that needs a fresh world
// for each row has to call TearDown and SetUp itself, because gtest runs them once per TEST_F.
class PhysicsWorldTest : public PhysicsFixture {};

// Size, scale, yaw and centre offset have to combine into one near face, so a single pair of
// bounds serves the whole table. Unhindered, 5 units a second for one second would carry the
// runner to x = 5.
TEST_F(PhysicsWorldTest, WallsStopACharacterWhateverTheirScaleTurnAndCentre) {
    // Every wall below is 1 unit thick along x with its near face at x = 1.5.
    struct Case {
        const char* name;
        Vector3 position, size, scale, center;
        float yaw;
    };
    // In "scaled and halved" the thickness is 0.5 * 2 = 1 and the length 5 * 2 = 10. In the last
    // row a yaw of -90 turns the centre offset (-1.5, 1, 0) into (0, 1, -1.5), which puts the
    // wall's middle at x = 2, z = 0. Turned by +90 it would lie at z = 3, reaching from 2 to 4,
    // and the runner on z = 0 would miss it.
    const Case cases[] = {
        {"plain", {2, 0, 0}, {1, 2, 10}, {1, 1, 1}, {0, 1, 0}, 0},
        {"turned", {2, 0, 0}, {10, 2, 1}, {1, 1, 1}, {0, 1, 0}, 90},
        {"scaled", {2, 0, 0}, {1, 2, 1}, {1, 1, 10}, {0, 1, 0}, 0},
        {"scaled and halved", {2, 0, 0}, {0.5f, 1, 5}, {2, 2, 2}, {0, 0.5f, 0}, 0},
        {"off-centre", {3, 0, 0}, {1, 2, 10}, {1, 1, 1}, {-1, 1, 0}, 0},
        {"off-centre and turned", {2, 0, 1.5f}, {2, 2, 1}, {1, 1, 1}, {-1.5f, 1, 0}, -90},  // misses if turned the
                                                                                            // wrong way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already set the fixture up before the body runs, so each pass tears down first
        // and then sets up again; the last world is left for gtest's own TearDown. Without this
        // pair the walls and runners of earlier rows would stay in the way.
        TearDown();
        SetUp();
        GameObject& wall = world().CreateObject("Wall");
        wall.SetPosition(c.position);
        wall.SetRotation(Quaternion::Euler(0, c.yaw, 0));
        wall.SetLocalScale(c.scale);
        auto& box = wall.AddComponent<engine::BoxCollider>();
        box.size = c.size;
        box.center = c.center;
        GameObject& runner = Character("Runner", {0, 0, 0}, {5, 0, 0});
        Seconds(1.0f);
        // The lower bound proves that the runner reached the wall; a runner that never moved would
        // satisfy the upper bound as well.
        EXPECT_GT(runner.position().x, 1.1f);
        EXPECT_LT(runner.position().x, 1.21f);  // 1.5 less the radius, within Box2D's skin
        EXPECT_NEAR(runner.position().z, 0.0f, 1e-3f);
        // The runner keeps pressing for the rest of the second, yet the whole contact counts as
        // one collision.
        EXPECT_EQ(Probe(runner).Collisions("Wall"), 1);
    }
}

// The same velocity is given to each body type. Its vertical part, 7, must be dropped in every
// case, and only its part along x tells the types apart.
TEST_F(PhysicsWorldTest, BodyTypesMoveAndBlockAsTheirNamesSay) {
    struct Case {
        engine::RigidbodyType type;
        bool moves, stoppedByWall;
    };
    const Case cases[] = {
        {engine::RigidbodyType::Dynamic, true, true},
        {engine::RigidbodyType::Kinematic, true, false},
        {engine::RigidbodyType::Static, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TearDown();
        SetUp();
        // Raised to the mover's own height so that the two meet vertically and the body type alone
        // decides the outcome. The near face is at x = 1.5.
        Box("Wall", {2, 3, 0}, {1, 2, 10});
        GameObject& mover = Character("Mover", {0, 3, 0});
        Body(mover).bodyType = c.type;
        Body(mover).SetVelocity({5, 7, 0});
        Seconds(1.0f);
        const float x = mover.position().x;
        EXPECT_EQ(mover.position().y, 3.0f);  // height is never the physics' business
        if (!c.moves) {
            // Exact comparison is right here, since a static body is not moved at all and its
            // position is never recomputed from a velocity.
            EXPECT_EQ(x, 0.0f);
        } else if (c.stoppedByWall) {
            EXPECT_LT(x, 1.25f);
        } else {
            // A kinematic body goes straight through the wall and covers 5 * 1 = 5 units. The
            // tolerance of 0.11 is the distance covered in 0.022 seconds at that speed.
            EXPECT_NEAR(x, 5.0f, 0.11f);
        }
        EXPECT_EQ(Body(mover).isKinematic(), c.type == engine::RigidbodyType::Kinematic);
    }
}

// Half a second at (2, 0, 1) gives a move of (1, 0, 0.5), checked once from the start and once
// from the place the runner is teleported to.
TEST_F(PhysicsWorldTest, TeleportKeepsVelocityAndWriteBackKeepsHeight) {
    GameObject& runner = Character("Runner", {0, 0.5f, 0}, {2, 0, 1});
    Seconds(0.5f);
    EXPECT_NEAR(runner.position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(runner.position().z, 0.5f, 1e-3f);
    // The body lives in the ground plane: its x is the object's x, but its y is the object's z.
    // The object's height has no counterpart in the body.
    EXPECT_FLOAT_EQ(Body(runner).position().x, runner.position().x);
    EXPECT_FLOAT_EQ(Body(runner).position().y, runner.position().z);

    // The position is set on the object, not on the body, and the velocity is not given again. The
    // next half second must therefore start at (10, 10) in the plane and still run at the old
    // velocity.
    runner.SetPosition({10, 0.5f, 10});
    Seconds(0.5f);
    EXPECT_NEAR(runner.position().x, 11.0f, 1e-3f);
    EXPECT_NEAR(runner.position().z, 10.5f, 1e-3f);
    EXPECT_EQ(runner.position().y, 0.5f);
    const Vector3 v = Body(runner).velocity();
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
}

// The crate's leading face starts at x = 0.5 and spans z from -0.5 to 0.5. The post's near face is
// at x = 0.9 and covers z from 0.3 to 0.5, so the blow lands well to one side of the crate's
// middle and turns it.
TEST_F(PhysicsWorldTest, FreeRotationTurnsTheObjectAboutUpOnly) {
    // An off-centre push spins a body that may turn; the spin comes back as yaw only.
    GameObject& post = Box("Post", {1, 0, 0.4f}, {0.2f, 2, 0.2f});
    (void)post;
    GameObject& crate = world().CreateObject("Crate");
    auto& rb = crate.AddComponent<engine::Rigidbody>();
    rb.fixedRotation = false;
    auto& box = crate.AddComponent<engine::BoxCollider>();
    box.size = {1, 1, 1};
    box.center = {0, 0.5f, 0};
    rb.SetVelocity({3, 0, 0});
    Seconds(1.0f);
    // Pitch or roll would tip the rotated up vector and bring its y below 1, while a pure yaw
    // leaves it as it was.
    const Vector3 up = crate.rotation() * Vector3::Up();
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    EXPECT_GT(std::abs(crate.rotation().Yaw() - 0.0f), 1.0f);
}

// The exit trigger stands behind the gate on the same layer as the gate, so one run covers both a
// solid and a trigger. An unblocked runner covers 5 * 1.5 = 7.5 units and crosses both.
TEST_F(PhysicsWorldTest, IgnoredLayerPairsPassThroughSolidsAndTriggers) {
    struct Case {
        const char* name;
        bool ignore;
        int runnerLayer, pieceLayer;
        bool passes;
    };
    // The rule is always set as (11, 9). The fourth row swaps the layers of runner and pieces to
    // show that the order of the pair does not matter, and the fifth shows that layer 11 still
    // meets layer 10.
    const Case cases[] = {
        {"same layer", false, 0, 0, false},
        {"other layers, matrix untouched", false, 11, 9, false},
        {"ignored pair", true, 11, 9, true},
        {"ignored pair seen from the other side", true, 9, 11, true},
        {"ignored pair does not spill over", true, 11, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.ignore) Layers().IgnoreLayerCollision(11, 9);
        GameObject& gate = Box("Gate", {2, 0, 0}, {1, 2, 10});
        gate.SetLayer(c.pieceLayer);
        GameObject& exit = Box("Exit", {5, 0, 0}, {1, 2, 10}, true);
        exit.SetLayer(c.pieceLayer);
        GameObject& runner = Character("Runner", {0, 0, 0}, {5, 0, 0});
        runner.SetLayer(c.runnerLayer);
        Seconds(1.5f);
        // The gate's far face is at x = 2.5, so a runner beyond 3 has gone through it.
        EXPECT_EQ(runner.position().x > 3.0f, c.passes);
        EXPECT_EQ(Probe(runner).Collisions("Gate"), c.passes ? 0 : 1);
        // A blocked runner does not get as far as the exit, so its count would prove nothing about
        // the layers.
        if (c.passes) {
            EXPECT_EQ(Probe(exit).Enters(), 0);
        }
    }
}

// Layers are changed here while contacts already exist, so pairs that are touching have to be
// judged again, not just new ones.
TEST_F(PhysicsWorldTest, MovingTheRunnerToAnIgnoredLayerLetsItThroughTheGate) {
    Layers().IgnoreLayerCollision(11, 9);
    GameObject& gate = Box("Gate", {2, 0, 0}, {1, 2, 10});
    gate.SetLayer(9);
    // This trigger reaches to x = 1. The runner pressed against the gate has its centre near 1.2
    // and a radius of about 0.3, so its edge is near 0.9 and it is still inside. That is why no
    // exit has been counted before the layer changes.
    GameObject& safe = Box("Safe", {0, 0, 0}, {2, 0.2f, 2}, true);
    safe.SetLayer(9);
    GameObject& runner = Character("Runner", {0, 0, 0}, {5, 0, 0});
    Seconds(1.0f);
    ASSERT_LT(runner.position().x, 1.25f);  // pressed against the gate
    ASSERT_EQ(Probe(safe).Enters("Runner"), 1);
    ASSERT_EQ(Probe(safe).Exits("Runner"), 0);

    runner.SetLayer(11);
    Frames(2);
    EXPECT_EQ(Probe(safe).Exits("Runner"), 1);  // the trigger pair is ignored too now
    // The gate has taken the runner's speed away, so it needs a new push to show that the way is
    // open.
    Body(runner).SetVelocity({5, 0, 0});
    Seconds(1.0f);
    EXPECT_GT(runner.position().x, 3.0f);

    // Taking the rule back blocks again at the next step.
    Layers().IgnoreLayerCollision(11, 9, false);
    // No new velocity is needed: a teleport keeps the one the runner has, and that carries it into
    // the gate again.
    runner.SetPosition({0, 0, 0});
    Seconds(1.0f);
    EXPECT_LT(runner.position().x, 1.25f);
}

// Blocking depends on height. The pole spans [0, 2] at first, [-1, 1] after the first loop and
// [-3, -1] after the second, when its top lies below the floor that the runner stands on.
TEST_F(PhysicsWorldTest, SunkPoleStopsBlocking) {
    GameObject& pole = Box("Pole", {2, 0, 0}, {1, 2, 10});
    GameObject& runner = Character("Runner", {0, 0, 0}, {5, 0, 0});
    Seconds(1.0f);
    ASSERT_LT(runner.position().x, 1.25f);

    // The gate sinks a little every frame; half sunk it still blocks.
    for (int i = 0; i < 30; ++i) {
        pole.SetPosition(pole.position() - Vector3{0, 1.0f / 30, 0});
        // Each blocked step takes the speed away, so it is renewed every frame; otherwise the
        // runner would stay put after the pole is out of its way.
        Body(runner).SetVelocity({5, 0, 0});
        Frames(1);
    }
    EXPECT_LT(runner.position().x, 1.25f);
    for (int i = 0; i < 60; ++i) {
        pole.SetPosition(pole.position() - Vector3{0, 1.0f / 30, 0});
        Body(runner).SetVelocity({5, 0, 0});
        Frames(1);
    }
    ASSERT_LT(pole.GetComponent<engine::BoxCollider>()->verticalSpan().y, 0.0f);
    EXPECT_GT(runner.position().x, 2.5f);
}

TEST_F(PhysicsWorldTest, RisingPoleBlocksAgainAndATriggerAboveIsNeverEntered) {
    // Starts entirely below the floor, spanning [-3, -1]. In the first 0.2 seconds the runner
    // covers about 1 unit, short of the 1.2 at which the risen pole stops it.
    GameObject& pole = Box("Pole", {2, -3, 0}, {1, 2, 10});
    GameObject& lamp = Box("Lamp", {4, 2.5f, 0}, {1, 1, 10}, true);
    GameObject& runner = Character("Runner", {0, 0, 0}, {5, 0, 0});
    Seconds(0.2f);
    pole.SetPosition({2, 0, 0});  // risen back before the runner gets there
    Seconds(1.0f);
    EXPECT_LT(runner.position().x, 1.25f);
    // Puts the runner past the pole and under the lamp, which begins at x = 3.5. Seen from above
    // the two overlap, so height alone keeps them apart.
    runner.SetPosition({3.5f, 0, 0});
    Seconds(1.0f);
    EXPECT_EQ(Probe(lamp).log.size(), 0u);  // spans [2.5, 3.5] and [0, 2] do not meet
}

// Component fields are written directly, with no call to announce the change, so each step has to
// notice the new values by itself.
TEST_F(PhysicsWorldTest, AuthoredValuesChangedAtRunTimeTakeEffectAtTheNextStep) {
    GameObject& tile = Box("Tile", {0, 0, 0}, {1, 0.2f, 1}, true);
    GameObject& runner = Character("Runner", {1.5f, 0, 0});
    Frames(3);
    ASSERT_EQ(Probe(tile).log.size(), 0u);

    // Grown under the runner: reshaped in place, it enters; growing on does not churn the pair.
    auto& box = *tile.GetComponent<engine::BoxCollider>();
    // The half width grows from 0.5 to 1.5 and so reaches the runner's centre at x = 1.5.
    box.size = {3, 0.2f, 3};
    Frames(2);
    EXPECT_EQ(Probe(tile).Enters("Runner"), 1);
    box.size = {3.5f, 0.2f, 3.5f};
    Frames(2);
    // One entry in the log means that the second growth caused neither an exit nor another enter.
    EXPECT_EQ(Probe(tile).log.size(), 1u);

    // A trigger turned solid ends the trigger pair; the wall it becomes blocks.
    box.isTrigger = false;
    box.size = {1, 2, 10};
    // With a height of 2, a centre at 1 stands the wall on the floor.
    box.center = {0, 1, 0};
    tile.SetPosition({3, 0, 0});
    Frames(2);
    EXPECT_EQ(Probe(tile).Exits("Runner"), 1);
    Body(runner).SetVelocity({5, 0, 0});
    Seconds(1.0f);
    // The near face is now at 3 - 0.5 = 2.5, so the runner stops near 2.2. With its radius cut to
    // 0.1 further down, it gets to about 2.4.
    EXPECT_LT(runner.position().x, 2.25f);
    EXPECT_EQ(Probe(tile).Collisions("Runner"), 1);

    // A smaller circle lets the runner closer.
    runner.GetComponent<engine::CircleCollider>()->radius = 0.1f;
    Body(runner).SetVelocity({5, 0, 0});
    Seconds(0.5f);
    EXPECT_GT(runner.position().x, 2.3f);
    EXPECT_LT(runner.position().x, 2.45f);
}

TEST_F(PhysicsWorldTest, RigidbodyDisabledLeavesItsCollidersStatic) {
    GameObject& tile = Box("Tile", {0, 0, 0}, {2, 0.2f, 2}, true);
    // At 0.5 units a second the runner stays on the tile, whose edge is at x = 1, for the whole
    // test. The exit below can therefore come from disabling the body and not from walking off.
    GameObject& runner = Character("Runner", {0, 0, 0}, {0.5f, 0, 0});
    Frames(3);
    ASSERT_EQ(Probe(tile).Enters("Runner"), 1);
    Body(runner).SetEnabled(false);
    Frames(3);
    // Two static shapes never touch, so the pair ends; the object no longer moves.
    EXPECT_EQ(Probe(tile).Exits("Runner"), 1);
    const float x = runner.position().x;
    Frames(10);
    EXPECT_EQ(runner.position().x, x);
    // The collider outlives its disabled body but no longer reports it as its own.
    EXPECT_EQ(runner.GetComponent<engine::CircleCollider>()->attachedRigidbody(), nullptr);

    Body(runner).SetEnabled(true);  // back on a body: touches again, velocity forgotten
    Frames(3);
    EXPECT_EQ(Probe(tile).Enters("Runner"), 2);
    EXPECT_EQ(Body(runner).velocity().x, 0.0f);
}

}  // namespace
}  // namespace testsupport

namespace testsupport {
namespace {

// The count belongs to the latest step, so it has to be read straight after the StepPhysics call
// it is about.
class PhysicsSyncTest : public PhysicsFixture {
protected:
    std::size_t Synced() { return Physics().lastSyncCount(); }
};

// The thirty floor triggers stay where they are throughout. If a step went over all colliders,
// they would show up in every count below.
TEST_F(PhysicsSyncTest, AStepSyncsOnlyTheCollidersWhoseObjectsOrValuesChanged) {
    for (int i = 0; i < 30; ++i) Box("Floor", {float(i), 0, 5}, {1, 0.2f, 1}, true);
    GameObject& gate = world().CreateObject("Gate");
    GameObject& left = Box("Left", {-1, 0, 0}, {0.2f, 2, 0.2f});
    GameObject& right = Box("Right", {1, 0, 0}, {0.2f, 2, 0.2f});
    left.SetParent(&gate);
    right.SetParent(&gate);
    // Lets the new colliders be taken up first, so that the counted steps start from a settled
    // world.
    Frames(2);
    world().StepPhysics();
    EXPECT_EQ(Synced(), 0u);  // nothing moved

    // The gate itself has no collider. The two counted are its children, whose own local positions
    // were not touched.
    gate.SetPosition({0, -1, 0});  // the children move with their parent
    world().StepPhysics();
    EXPECT_EQ(Synced(), 2u);
    world().StepPhysics();
    EXPECT_EQ(Synced(), 0u);

    right.SetLayer(3);
    world().StepPhysics();
    EXPECT_EQ(Synced(), 1u);

    left.GetComponent<engine::BoxCollider>()->size = {0.4f, 2, 0.2f};
    world().StepPhysics();
    EXPECT_EQ(Synced(), 1u);
}

TEST_F(PhysicsSyncTest, ACollidersDestroyedObjectStopsBlockingBeforeTheEndOfTheFrame) {
    GameObject& wall = Box("Wall", {2, 0, 0}, {1, 2, 10});
    GameObject& runner = Character("Runner", {0, 0, 0}, {5, 0, 0});
    Frames(2);
    world().Destroy(&wall);  // marked now; removed at the end of the frame
    // Steps alone do not end a frame, so the destroyed wall is still waiting for removal during
    // all fifty. The runner gets past x = 3 only if a step already leaves marked objects out.
    for (int i = 0; i < 50; ++i) world().StepPhysics();
    EXPECT_GT(runner.position().x, 3.0f);
}

TEST_F(PhysicsSyncTest, Box2dsProfileIsKeptOnlyWhileProfilingIsOn) {
    // The characters stand 0.5 apart, closer than two radii of about 0.3, so the steps have
    // contacts to work on.
    for (int i = 0; i < 20; ++i) Character("Runner", {float(i) * 0.5f, 0, 0}, {1, 0, float(i % 3)});
    Frames(2);
    const b2World& box2d = Physics().box2d();
    world().StepPhysics();
    EXPECT_EQ(box2d.GetProfile().step, 0.0f);
    engine::PhysicsWorld::SetProfiling(true);
    float step = 0;
    // The times of twenty steps are added up, so it is enough for one of them to register.
    for (int i = 0; i < 20; ++i) {
        world().StepPhysics();
        step += box2d.GetProfile().step;
    }
    // The switch is static and outlives this test's world, so it has to be turned off again for
    // the tests that follow.
    engine::PhysicsWorld::SetProfiling(false);
    EXPECT_GT(step, 0.0f);
}

}  // namespace
}  // namespace testsupport
