/*
 * Checks that the random source repeats itself from a seed and that its integer and float draws
 * stay within their limits.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace {

TEST(Random, SameSeedSameSequence) {
    engine::Random::InitState(7);
    const float a = engine::Random::Value();
    const int b = engine::Random::Range(0, 1000);
    // Seeding again rewinds the sequence, so the draws must be repeated in the same order.
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::Value(), a);
    EXPECT_EQ(engine::Random::Range(0, 1000), b);
}

TEST(Random, RangeStaysInBoundsAndGivesMinWhenEmpty) {
    engine::Random::InitState(1);
    bool sawMin = false, sawTopMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
        sawTopMinusOne |= v == 5;
        const float f = engine::Random::Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawTopMinusOne);
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
    // With the bounds reversed the first argument is returned, 9 and not 2.
    EXPECT_EQ(engine::Random::Range(9, 2), 9);
}

}  // namespace
