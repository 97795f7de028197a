/*
 * Checks the motion of three small pieces, a key, a marker and the following camera, by running
 * frames and reading their positions. Each test builds its own objects in an empty world. The
 * camera tests set a target first, since the camera has nothing to follow without one.
 */
#include <gtest/gtest.h>

#include "game/pieces/CameraFollow.h"
#include "game/pieces/KeyBehavior.h"
#include "game/pieces/Marker.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Vector3;
using MotionPieces = testsupport::HeadlessWorld;

TEST_F(MotionPieces, KeyGlidesUpToItsHeightThenOnlySpins) {
    auto& key = world().CreateObject("key").AddComponent<KeyBehavior>();
    key.gameObject().SetPosition({3, 0, 4});
    key.SetFinalPos(2);
    Frames(1);
    const float afterOne = key.gameObject().position().y;
    EXPECT_GT(afterOne, 0.0f);
    EXPECT_LT(afterOne, 2.0f);
    Seconds(5);
    EXPECT_FALSE(key.isMoving());
    // The glide may end up to 0.02 below its height, which is also why a key starting at 1.99
    // counts as arrived in the next test.
    EXPECT_GE(key.gameObject().position().y + 0.02f, 2.0f);
    const Vector3 p = key.gameObject().position();
    // The key started at x 3 and z 4, so the ratio 3 / 4 holds only if it keeps its heading while
    // it rises.
    EXPECT_NEAR(p.x / p.z, 0.75f, 1e-3f) << "the glide turns along the arc above its own heading";
    const float yaw = key.gameObject().rotation().Yaw();
    Frames(30);
    EXPECT_NE(key.gameObject().rotation().Yaw(), yaw) << "still spins";
}

TEST_F(MotionPieces, KeyAlreadyAtItsHeightStopsAfterItsFirstFrame) {
    struct Case {
        float startY;
    };
    // Just below, exactly at and well above the height: none of them may leave the key gliding.
    for (Case c : {Case{1.99f}, Case{2.0f}, Case{5.0f}}) {
        auto& key = world().CreateObject("key").AddComponent<KeyBehavior>();
        key.gameObject().SetPosition({0, c.startY, 0});
        key.SetFinalPos(2);
        Frames(1);
        EXPECT_FALSE(key.isMoving()) << c.startY;
    }
}

TEST_F(MotionPieces, MarkerBobsBetweenItsLowestAndStartHeightStartingDown) {
    auto& obj = world().CreateObject("marker");
    obj.SetLocalPosition({0, 2, 0});
    auto& marker = obj.AddComponent<Marker>();
    marker.stoppingPosy = 1;
    Frames(2);
    EXPECT_LT(obj.localPosition().y, 2.0f) << "starts downwards";
    // Both start outside the marker's range, so the first frame replaces them. The 600 frames then
    // give it time to reach both ends.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        lowest = std::min(lowest, obj.localPosition().y);
        highest = std::max(highest, obj.localPosition().y);
    }
    EXPECT_NEAR(lowest, 1.0f, 0.05f);
    EXPECT_NEAR(highest, 2.0f, 0.05f);
}

TEST_F(MotionPieces, CameraJumpsToTheTargetWhenFrameTimeTimesRateReachesOne) {
    auto& cam = world().CreateObject("camera").AddComponent<CameraFollow>();
    // The camera goes to the target minus this offset: (4, 0, 4) - (0, -10, 5) = (4, 10, -1).
    cam.targetOffset = {0, -10, 5};
    auto& target = world().CreateObject("player");
    target.SetPosition({4, 0, 4});
    cam.SetTarget(&target);
    // A frame of 0.1 s at a rate of 10 per second gives 1, the whole way at once.
    world().RunFrames(1, 0.1f);
    const Vector3 p = cam.gameObject().position();
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, -1.0f, 1e-4f);
}

TEST_F(MotionPieces, CameraEasesTowardsTheTargetAndStopsWhenItIsGone) {
    auto& cam = world().CreateObject("camera").AddComponent<CameraFollow>();
    auto& target = world().CreateObject("player");
    cam.SetTarget(&target);
    Frames(1);  // a new target is framed at once
    target.SetPosition({6, 0, 0});
    Frames(1);
    // A sixth of the 6 units is about 1, so the camera must have moved but still be well short of
    // the target.
    const float x = cam.gameObject().position().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 6.0f) << "10 per second over 1/60 s covers a sixth of the way";
    world().Destroy(&target);
    Frames(5);
    EXPECT_EQ(cam.gameObject().position().x, x) << "a destroyed target stops the following";
    cam.BasePosition = {1, 2, 3};
    cam.SetBasePosition();
    // Going back to the base position also drops the target, so following cannot pull the camera
    // away again.
    EXPECT_FALSE(cam.Target);
    EXPECT_EQ(cam.gameObject().position(), (Vector3{1, 2, 3}));
}

}  // namespace
