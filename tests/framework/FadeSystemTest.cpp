/*
 * Checks that FadeSystem keeps to a single instance. The first one made claims Instance() and
 * outlives the scene's objects, a later one removes its own object, and destroying the holder
 * frees the place for a new one.
 */
#include <gtest/gtest.h>

#include "framework/FadeSystem.h"
#include "support/HeadlessWorld.h"

namespace {

using FadeSystemTest = testsupport::HeadlessWorld;

TEST_F(FadeSystemTest, FirstFaderIsTheInstanceAndSurvivesSceneLoads) {
    engine::GameObject& object = world().CreateObject("FadeSystem");
    FadeSystem& fader = object.AddComponent<FadeSystem>();
    EXPECT_EQ(FadeSystem::Instance(), &fader);

    world().DestroySceneObjects();
    Frames(1);
    EXPECT_TRUE(object.IsAlive());
    EXPECT_EQ(FadeSystem::Instance(), &fader);
}

TEST_F(FadeSystemTest, ASecondFaderDestroysItsOwnObjectAtOnce) {
    FadeSystem& first = world().CreateObject("FadeSystem").AddComponent<FadeSystem>();
    engine::GameObject& copy = world().CreateObject("FadeSystem copy");
    engine::GameObject& child = world().CreateObject("visual", &copy);
    // Adding the component destroys the object it is added to, children included, so the returned
    // reference is not kept.
    copy.AddComponent<FadeSystem>();

    EXPECT_FALSE(copy.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    EXPECT_EQ(FadeSystem::Instance(), &first);
    Frames(1);
    EXPECT_EQ(world().Find("FadeSystem copy"), nullptr);
    EXPECT_NE(world().Find("FadeSystem"), nullptr);
}

TEST_F(FadeSystemTest, AFaderGoneWithItsObjectLeavesRoomForANewOne) {
    engine::GameObject& object = world().CreateObject("FadeSystem");
    object.AddComponent<FadeSystem>();
    world().Destroy(&object);
    // Read before a frame runs: the place is free as soon as Destroy returns, not at the end of
    // the frame.
    EXPECT_EQ(FadeSystem::Instance(), nullptr);
    Frames(1);

    FadeSystem& next = world().CreateObject("FadeSystem").AddComponent<FadeSystem>();
    EXPECT_EQ(FadeSystem::Instance(), &next);
}

}  // namespace
