/*
 * Checks which renderer boxes count as standing between an eye and a target. Each box is centred
 * on its object's position and tested against the line segment, so anything beside it, below it or
 * past either end does not block.
 */
#include "platform/render_model/SightLine.h"

#include <gtest/gtest.h>

#include "platform/render_model/Renderer.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Vector3;
using SightLine = testsupport::HeadlessWorld;

TEST_F(SightLine, OnlyWhatStandsOnTheLineBetweenEyeAndTargetBlocksIt) {
    // The eye above and behind, the target on the floor ahead: the arena camera's view.
    const Vector3 eye{0, 9, -6}, target{0, 0.6f, 0};
    struct Case {
        const char* what;
        Vector3 position, size;
        bool blocks;
    };
    // The line drops 8.4 over 6 units of z, or 1.4 per unit. Over the near edge of the farther
    // wall, at z = -1.3, it is 0.6 + 1.3 * 1.4 = 2.42 high and clears the top at 1.2. At z = -0.25
    // it is 0.95 high and runs into the nearer wall.
    const Case cases[] = {
        {"a tall Neighbor just in front", {0, 0.8f, -0.6f}, {0.7f, 1.6f, 0.7f}, true},
        {"the wall the target stands against", {0, 0.6f, -0.45f}, {4, 1.2f, 0.4f}, true},
        {"a wall farther out, under the line", {0, 0.6f, -1.5f}, {4, 1.2f, 0.4f}, false},
        {"a Neighbor beside the line", {2, 0.8f, -0.6f}, {0.7f, 1.6f, 0.7f}, false},
        {"a wall behind the target", {0, 0.6f, 1.5f}, {4, 1.2f, 0.4f}, false},
        {"the floor under the target", {0, 0, 0}, {1, 0.2f, 1}, false},
        {"something above the eye", {0, 12, -6}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& r = world().CreateObject(c.what).AddComponent<engine::Renderer>();
        r.gameObject().SetPosition(c.position);
        r.size = c.size;
        EXPECT_EQ(engine::BlocksSight(r, eye, target), c.blocks);
    }
}

// The line's direction is zero on x and z here, so those axes can only be decided by whether 0 or
// 0.6 lies within the box's half width of 0.5.
TEST_F(SightLine, ALineAlongAnAxisIsTestedAgainstTheBoxesSpanOnTheOthers) {
    auto& r = world().CreateObject("box").AddComponent<engine::Renderer>();
    r.size = {1, 1, 1};
    EXPECT_TRUE(engine::BlocksSight(r, {0, 5, 0}, {0, -5, 0}));
    EXPECT_FALSE(engine::BlocksSight(r, {0.6f, 5, 0}, {0.6f, -5, 0}));
    EXPECT_FALSE(engine::BlocksSight(r, {0, 5, 0}, {0, 1, 0})) << "the line ends short of the box";
}

}  // namespace
