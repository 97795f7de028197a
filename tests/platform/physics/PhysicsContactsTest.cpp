// Contact delivery: trigger enter / leave, collision enter, and what handlers may do meanwhile.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"

namespace testsupport {
namespace {

using engine::Collider;
using engine::GameObject;
using engine::Vector3;

class PhysicsContacts : public PhysicsFixture {};

TEST_F(PhysicsContacts, CharacterCrossingATriggerGetsEnterThenLeaveOnBothSides) {
    GameObject& tile = Box("Tile", {0, 0, 0}, {1, 0.2f, 1}, true);
    GameObject& runner = Character("Runner", {-3, 0, 0}, {5, 0, 0});

    Seconds(0.3f);  // still short of the tile's edge
    EXPECT_EQ(Probe(runner).log.size(), 0u);

    Seconds(0.25f);  // over the tile
    EXPECT_EQ(Probe(runner).Enters("Tile"), 1);
    EXPECT_EQ(Probe(tile).Enters("Runner"), 1);
    EXPECT_EQ(Probe(runner).Exits(), 0);

    Seconds(1.0f);  // well past it
    EXPECT_EQ(Probe(runner).Enters("Tile"), 1);
    EXPECT_EQ(Probe(runner).Exits("Tile"), 1);
    EXPECT_EQ(Probe(tile).Exits("Runner"), 1);
    EXPECT_EQ(Probe(runner).Collisions(), 0);  // a trigger blocks nothing
    EXPECT_GT(runner.position().x, 1.0f);
    EXPECT_EQ(Physics().contacts().touchingTriggerPairs(), 0u);
}

TEST_F(PhysicsContacts, TwoDynamicBodiesCollideAndBothHear) {
    GameObject& a = Character("A", {-2, 0, 0}, {3, 0, 0});
    GameObject& b = Character("B", {2, 0, 0}, {-3, 0, 0});
    Seconds(1.5f);
    EXPECT_EQ(Probe(a).Collisions("B"), 1);
    EXPECT_EQ(Probe(b).Collisions("A"), 1);
    EXPECT_EQ(Probe(a).Enters(), 0);
    EXPECT_LT(a.position().x, b.position().x);  // solid: they did not pass through each other
    EXPECT_GE(b.position().x - a.position().x, 0.55f);
}

TEST_F(PhysicsContacts, DisabledComponentsAndInactiveObjectsGetNoHandlers) {
    GameObject& tile = Box("Tile", {0, 0, 0}, {1, 0.2f, 1}, true);
    GameObject& runner = Character("Runner", {-2, 0, 0}, {5, 0, 0});
    auto& muted = runner.AddComponent<ContactProbe>();
    muted.SetEnabled(false);
    auto& mutedTile = tile.AddComponent<ContactProbe>();
    mutedTile.SetEnabled(false);

    Seconds(0.5f);
    EXPECT_EQ(Probe(runner).Enters("Tile"), 1);
    EXPECT_EQ(Probe(tile).Enters("Runner"), 1);
    EXPECT_TRUE(muted.log.empty());
    EXPECT_TRUE(mutedTile.log.empty());

    // A collider on an inactive object takes no part at all.
    GameObject& hidden = Box("Hidden", {3, 0, 0}, {1, 0.2f, 1}, true);
    hidden.SetActive(false);
    Seconds(1.0f);
    EXPECT_EQ(Probe(runner).Enters("Hidden"), 0);
    EXPECT_TRUE(Probe(hidden).log.empty());
}

TEST_F(PhysicsContacts, DisablingATouchingColliderDeliversLeaveAndReEnablingEntersAgain) {
    GameObject& tile = Box("Tile", {0, 0, 0}, {2, 0.2f, 2}, true);
    GameObject& runner = Character("Runner", {0, 0, 0});
    Frames(3);
    ASSERT_EQ(Probe(runner).Enters("Tile"), 1);

    runner.GetComponent<engine::CircleCollider>()->SetEnabled(false);
    EXPECT_EQ(Probe(tile).Exits(), 0);  // delivered after the next step, never from inside the call
    Frames(2);
    EXPECT_EQ(Probe(tile).Exits("Runner"), 1);
    EXPECT_EQ(Probe(runner).Exits("Tile"), 1);  // the object's other components still hear it

    runner.GetComponent<engine::CircleCollider>()->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Probe(tile).Enters("Runner"), 2);

    // Deactivating the object ends its contacts the same way; its own side hears nothing.
    runner.SetActive(false);
    Frames(2);
    EXPECT_EQ(Probe(tile).Exits("Runner"), 2);
    EXPECT_EQ(Probe(runner).Exits("Tile"), 1);
}

TEST_F(PhysicsContacts, ObjectDestroyedWhileTouchingGivesTheOtherSideALeave) {
    // Destroyed before a step (its fixture goes at the step), or removed with no step between
    // (the leave goes out while the object is being freed, as at the end of a frame).
    for (const bool removedAtOnce : {false, true}) {
        SCOPED_TRACE(removedAtOnce);
        TearDown();
        SetUp();
        GameObject& tile = Box("Tile", {0, 0, 0}, {2, 0.2f, 2}, true);
        GameObject& runner = Character("Runner", {0, 0, 0});
        Frames(3);
        ASSERT_EQ(Probe(tile).Enters("Runner"), 1);

        world().Destroy(&runner);
        if (removedAtOnce) world().FlushDestroyed();
        else Frames(1);
        ASSERT_EQ(Probe(tile).Exits("Runner"), 1);
        EXPECT_FALSE(Probe(tile).log.back().otherAlive);
        EXPECT_EQ(Physics().contacts().touchingTriggerPairs(), 0u);
        EXPECT_EQ(Physics().colliderCount(), 1u);
        Frames(5);
        EXPECT_EQ(Probe(tile).log.size(), 2u);
    }
}

TEST_F(PhysicsContacts, HandlerDestroyingTheOtherObjectIsSafe) {
    // Two tiles under the runner: both enters come out of the same step.
    Box("TileA", {0, 0, 0}, {1, 0.2f, 1}, true);
    Box("TileB", {0, 0, 0}, {1, 0.2f, 1}, true);
    GameObject& runner = Character("Runner", {-2, 0, 0}, {5, 0, 0});
    Probe(runner).onEnter = [this](Collider& other) {
        for (const char* name : {"TileA", "TileB"})
            if (GameObject* t = world().Find(name)) world().Destroy(t);
        EXPECT_FALSE(other.IsAlive());
    };
    ContactProbe& p = Probe(runner);
    // Stepping the physics alone: no end of frame removes the tiles, yet they leave in the
    // same step that destroyed them.
    for (int i = 0; i < 100 && p.Enters() == 0; ++i) Physics().FixedStep(0.02f);
    EXPECT_EQ(p.Exits(), 1);

    Seconds(1.5f);
    // The first enter destroyed both tiles: the second enter is dropped, the first pair leaves.
    ASSERT_EQ(p.Enters(), 1);
    ASSERT_EQ(p.Exits(), 1);
    EXPECT_EQ(p.log[1].other, p.log[0].other);
    EXPECT_FALSE(p.log[1].otherAlive);
    EXPECT_EQ(world().Find("TileA"), nullptr);
    EXPECT_EQ(world().Find("TileB"), nullptr);
    EXPECT_EQ(Physics().colliderCount(), 1u);
    Seconds(0.5f);  // the flushed tiles are never reached again
    EXPECT_EQ(p.log.size(), 2u);
}

TEST_F(PhysicsContacts, HandlerDestroyingTheArrivingObjectIsSafe) {
    GameObject& hole = Box("Hole", {0, 0, 0}, {1, 0.2f, 1}, true);
    Box("Tile", {0, 0, 0}, {1, 0.2f, 1}, true);
    Character("Runner", {-2, 0, 0}, {5, 0, 0});
    Probe(hole).onEnter = [this](Collider& other) { world().Destroy(&other.gameObject()); };

    Seconds(1.5f);
    EXPECT_EQ(Probe(hole).Enters("Runner"), 1);
    EXPECT_EQ(Probe(hole).Exits("Runner"), 1);
    EXPECT_EQ(world().Find("Runner"), nullptr);
    EXPECT_EQ(Physics().rigidbodyCount(), 0u);
    EXPECT_EQ(Physics().contacts().touchingTriggerPairs(), 0u);
}

TEST_F(PhysicsContacts, HandlerDisablingItsColliderGetsTheLeaveInTheSameStep) {
    Box("Tile", {0, 0, 0}, {1, 0.2f, 1}, true);
    GameObject& runner = Character("Runner", {-2, 0, 0}, {5, 0, 0});
    Probe(runner).onEnter = [&runner](Collider&) { runner.GetComponent<engine::CircleCollider>()->SetEnabled(false); };
    long enterFrame = -1, exitFrame = -1;
    Probe(runner).onExit = [&](Collider&) { exitFrame = world().time().frameCount; };
    while (Probe(runner).Enters() == 0 && world().time().frameCount < 200) Frames(1);
    enterFrame = world().time().frameCount;
    Frames(10);
    EXPECT_EQ(Probe(runner).Enters("Tile"), 1);
    EXPECT_EQ(Probe(runner).Exits("Tile"), 1);
    EXPECT_EQ(exitFrame, enterFrame);
}

TEST_F(PhysicsContacts, ReceiversAHandlerAddsHearOnlyTheEventsAfterIt) {
    // The receivers of an event are those its object had when the event came; a handler
    // adding many components (its object's list grows and moves) is safe.
    Box("Tile", {0, 0, 0}, {1, 0.2f, 1}, true);
    GameObject& runner = Character("Runner", {-2, 0, 0}, {5, 0, 0});
    std::vector<ContactProbe*> added;
    Probe(runner).onEnter = [&](Collider&) {
        for (int i = 0; i < 16; ++i) added.push_back(&runner.AddComponent<ContactProbe>());
    };
    Seconds(1.5f);
    EXPECT_EQ(Probe(runner).Enters("Tile"), 1);
    EXPECT_EQ(Probe(runner).Exits("Tile"), 1);
    ASSERT_EQ(added.size(), 16u);
    for (const ContactProbe* p : added) {
        EXPECT_EQ(p->Enters(), 0) << "added while the enter was being delivered";
        EXPECT_EQ(p->Exits("Tile"), 1);
    }
}

TEST_F(PhysicsContacts, MovedObjectWithoutVelocityStillTouches) {
    // A navigation agent moves its character by setting the object's position every frame.
    GameObject& tile = Box("Tile", {5, 0, 0}, {1, 0.2f, 1}, true);
    GameObject& runner = Character("Runner", {0, 0, 0});
    for (int i = 0; i < 60; ++i) {
        runner.SetPosition(runner.position() + Vector3{0.1f, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(Probe(tile).Enters("Runner"), 1);
    EXPECT_EQ(Probe(tile).Exits("Runner"), 1);
    EXPECT_NEAR(runner.position().x, 6.0f, 1e-4f);  // physics left the agent's path alone
}

TEST_F(PhysicsContacts, CompoundChildColliderReportsToItsObjectAndTheBodyObject) {
    GameObject& tile = Box("Tile", {0, 0, 3}, {1, 0.2f, 1}, true);
    GameObject& runner = world().CreateObject("Runner");
    runner.SetPosition({-3, 0, 0});
    auto& rb = runner.AddComponent<engine::Rigidbody>();
    auto& rootProbe = runner.AddComponent<ContactProbe>();
    GameObject& arm = world().CreateObject("Arm", &runner);
    arm.SetLocalPosition({0, 0, 3});  // the child reaches out to the tile's row
    auto& hand = arm.AddComponent<engine::CircleCollider>();
    hand.radius = 0.2f;
    auto& armProbe = arm.AddComponent<ContactProbe>();
    rb.SetVelocity({4, 0, 0});

    Seconds(0.1f);
    EXPECT_EQ(hand.attachedRigidbody(), &rb);
    Seconds(1.4f);
    EXPECT_EQ(armProbe.Enters("Tile"), 1);
    EXPECT_EQ(rootProbe.Enters("Tile"), 1);
    EXPECT_EQ(Probe(tile).Enters("Arm"), 1);  // the other side names the collider's own object
    EXPECT_NEAR(arm.position().z, 3.0f, 1e-4f);
    EXPECT_NEAR(arm.position().x, runner.position().x, 1e-4f);
}

}  // namespace
}  // namespace testsupport
