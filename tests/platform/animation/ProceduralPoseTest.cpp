/*
 * Samples the pose computed from a state name and the seconds spent in that state, with no world
 * or animator needed. The tests compare lift, lean and scale at chosen moments of a cycle, taking
 * cycle lengths from the constants of ProceduralPose, and check that a name without a motion gives
 * the rest pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/ProceduralPose.h"

namespace {

using engine::ProceduralPose;

TEST(ProceduralPoseTest, IdleBobsWithinBoundsAndRepeats) {
    float highest = 0;
    for (float t = 0; t < ProceduralPose::kIdlePeriod; t += 0.01f) {
        const auto p = ProceduralPose::For("Idle", t);
        EXPECT_GE(p.lift, 0);
        EXPECT_LE(p.lift, 0.05f);
        highest = std::max(highest, p.lift);
        EXPECT_NEAR(p.lift, ProceduralPose::For("Idle", t + ProceduralPose::kIdlePeriod).lift, 1e-4);
    }
    EXPECT_GT(highest, 0.01f) << "the bob must be visible";
    EXPECT_NEAR(ProceduralPose::For("Idle", 0).lift, 0, 1e-6) << "no jump when the state is entered";
}

TEST(ProceduralPoseTest, RunLeansForwardAndBouncesTwiceAStride) {
    const float stride = ProceduralPose::kStridePeriod;
    EXPECT_GT(ProceduralPose::For("Run", 0.1f).leanDegrees, 0);
    // Two bounces a stride put equal heights at one quarter and three quarters, with a low point
    // at one half. A single sine per stride would give opposite signs at those two times and fail
    // here.
    EXPECT_NEAR(ProceduralPose::For("Run", stride / 4).lift, ProceduralPose::For("Run", 3 * stride / 4).lift, 1e-5);
    EXPECT_GT(ProceduralPose::For("Run", stride / 4).lift, ProceduralPose::For("Run", stride / 2).lift);
}

TEST(ProceduralPoseTest, CaughtSettlesAndHolds) {
    const auto start = ProceduralPose::For("Caught", 0);
    const auto settled = ProceduralPose::For("Caught", ProceduralPose::kCaughtSettle);
    const auto later = ProceduralPose::For("Caught", 5);
    EXPECT_FLOAT_EQ(start.scale.y, 1);
    EXPECT_LT(settled.scale.y, 0.8f);
    EXPECT_FLOAT_EQ(settled.scale.y, later.scale.y);
    EXPECT_FLOAT_EQ(settled.leanDegrees, later.leanDegrees);
}

TEST(ProceduralPoseTest, OtherStatesAndNoAnimatorRest) {
    // The null name takes the default time, so this also covers a caller that has neither a state
    // nor a clock.
    for (const auto& p : {ProceduralPose::For("FadeOut", 0.3f), ProceduralPose::For(nullptr)}) {
        EXPECT_EQ(p.lift, 0);
        EXPECT_EQ(p.leanDegrees, 0);
        EXPECT_EQ(p.scale, engine::Vector3::One());
    }
}

}  // namespace
