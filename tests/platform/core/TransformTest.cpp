/*
 * Checks the transform hierarchy of game objects and the quaternion and vector arithmetic beneath
 * it. The transform tests build small parent chains in a headless world, change one link and
 * compare world and local values, with a revision number showing whether a change reached the
 * objects below. The remaining tests need no world and pin angle conventions, interpolation and
 * clamping.
 */
#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The tolerance absorbs the rounding of chained float rotations and scales; the one test that
// needs exact equality compares with == instead.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using Transform = testsupport::HeadlessWorld;

TEST_F(Transform, ChildFollowsParentPositionRotationAndScale) {
    auto& parent = world().CreateObject("p");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    auto& child = world().CreateObject("c", &parent);
    child.SetLocalPosition({0, 0, 1});
    // Scale comes first, then the turn, then the move: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (12, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});  // +z turned 90° about y points to +x
    child.SetPosition({10, 4, 0});
    // The same path backwards: 4 above the parent, unaffected by a turn about y, divided by the
    // scale of 2.
    ExpectNear(child.localPosition(), {0, 2, 0});
}

TEST_F(Transform, ReparentingKeepsTheWorldPose) {
    auto& a = world().CreateObject("a");
    a.SetPosition({1, 2, 3});
    auto& b = world().CreateObject("b");
    b.SetPosition({5, 0, 0});
    b.SetLocalRotation(Quaternion::Euler(0, 180, 0));
    // Without a second argument SetParent keeps the world pose and works out new local values;
    // passing false, as a later test does, keeps the local values instead.
    a.SetParent(&b);
    ExpectNear(a.position(), {1, 2, 3});
    a.SetParent(nullptr);
    ExpectNear(a.position(), {1, 2, 3});
}

TEST_F(Transform, KeptWorldValuesFollowEveryChangeUpTheChain) {
    // The world pose is worked out once and kept: every way of changing a transform, on the
    // object or on any ancestor, must be seen by a grandchild read before and after.
    auto& root = world().CreateObject("root");
    auto& mid = world().CreateObject("mid", &root);
    auto& leaf = world().CreateObject("leaf", &mid);
    leaf.SetLocalPosition({1, 0, 0});
    ExpectNear(leaf.position(), {1, 0, 0});
    struct Case {
        const char* what;
        void (*change)(engine::GameObject& root, engine::GameObject& mid, engine::GameObject& leaf);
        Vector3 position;
        Vector3 scale;
    };
    // The cases run in order on the same three objects and each starts from what the one before
    // left, so they cannot be reordered or dropped without working the later positions out again.
    const Case cases[] = {
        {"root moved",
         [](auto& r, auto&, auto&) {
             r.SetPosition({0, 0, 5});
         },
         {1, 0, 5},
         {1, 1, 1}},
        {"mid turned",
         [](auto&, auto& m, auto&) { m.SetLocalRotation(Quaternion::Euler(0, 90, 0)); },
         {0, 0, 4},
         {1, 1, 1}},
        {"root scaled",
         [](auto& r, auto&, auto&) {
             // Leaf sits 1 away from root along -z after the turn of mid; doubling that takes z
             // from 5 - 1 = 4 to 5 - 2 = 3.
             r.SetLocalScale({2, 2, 2});
         },
         {0, 0, 3},
         {2, 2, 2}},
        {"mid rotated about an axis",
         [](auto&, auto& m, auto&) {
             // Undoes the earlier quarter turn, so the offset, now 2 long, points along +x again.
             m.Rotate({0, 1, 0}, -90);
         },
         {2, 0, 5},
         {2, 2, 2}},
        {"leaf re-parented to root", [](auto& r, auto&, auto& l) { l.SetParent(&r, false); }, {2, 0, 5}, {2, 2, 2}},
        {"leaf set in world space",
         [](auto&, auto&, auto& l) {
             l.SetPosition({7, 1, 7});
         },
         {7, 1, 7},
         {2, 2, 2}},
    };
    for (const Case& c : cases) {
        const auto before = leaf.transformRevision();
        c.change(root, mid, leaf);
        ExpectNear(leaf.position(), c.position);
        ExpectNear(leaf.lossyScale(), c.scale);
        // The revision has to move even when the pose does not: re-parenting leaf to root leaves
        // it at (2, 0, 5), since mid is back to no turn and no offset.
        EXPECT_NE(leaf.transformRevision(), before) << c.what;
    }
    const auto settled = leaf.transformRevision();
    (void)leaf.position();
    EXPECT_EQ(leaf.transformRevision(), settled) << "reading changes nothing";
}

TEST_F(Transform, PositionAndRotationSetTogetherAreThoseSetOneAfterTheOther) {
    // Systems that move and turn an object in one change (a navigation agent each frame) must
    // leave it exactly where the two separate calls would, under a moved, turned, scaled parent.
    auto& parent = world().CreateObject("parent");
    parent.SetPosition({3, 0, 1});
    parent.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    // Scale is the same along x and z, so turns about y under this parent cause no shear.
    parent.SetLocalScale({2, 1, 2});
    auto& apart = world().CreateObject("apart", &parent);
    auto& together = world().CreateObject("together", &parent);
    auto& rider = world().CreateObject("rider", &together);
    rider.SetLocalPosition({0, 0, 1});
    // Reading rider before the change makes it work out its world values, so the reads at the end
    // would show stale ones if the change did not reach it.
    const Vector3 riderBefore = rider.position();
    const auto revisionBefore = rider.transformRevision();

    const Vector3 to{-2.5f, 0.1f, 4.25f};
    const Quaternion turned = Quaternion::Euler(0, 123.4f, 0);
    apart.SetPosition(to);
    apart.SetRotation(turned);
    together.SetPositionAndRotation(to, turned);

    const Vector3 lp = together.localPosition(), ap = apart.localPosition();
    // Compared exactly, without a tolerance: the combined call must arrive at the very same floats
    // as the two single calls.
    EXPECT_TRUE(lp.x == ap.x && lp.y == ap.y && lp.z == ap.z);
    const Quaternion lr = together.localRotation(), ar = apart.localRotation();
    EXPECT_TRUE(lr.x == ar.x && lr.y == ar.y && lr.z == ar.z && lr.w == ar.w);
    ExpectNear(together.position(), to);
    // What hangs below it hears of the change.
    EXPECT_NE(rider.transformRevision(), revisionBefore);
    ExpectNear(rider.position(), together.TransformPoint({0, 0, 1}));
    // Makes sure the object really went somewhere, so that a rider left at its old place cannot
    // pass.
    EXPECT_GT(Vector3::Distance(rider.position(), riderBefore), 1.0f);
}

TEST(Quaternion, EulerRoundTripAndHalfTurnAboutZ) {
    struct Case {
        Vector3 euler;
    };
    for (Case c : {Case{{0, 90, 0}}, Case{{0, 270, 0}}, Case{{30, 45, 0}}, Case{{0, 0, 180}}}) {
        // The turns are compared, not the angles, because different angles can describe one turn,
        // as the (180, 180, 0) check below shows.
        const Vector3 back = Quaternion::Euler(c.euler).EulerAngles();
        EXPECT_TRUE(Quaternion::Euler(back).ApproximatelyEquals(Quaternion::Euler(c.euler)))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // (180, 180, 0) is the same turn as a half turn about z.
    EXPECT_TRUE(Quaternion::Euler(180, 180, 0).ApproximatelyEquals(Quaternion::Euler(0, 0, 180)));
    // Yaw is reported from 0 up towards 360, so a three-quarter turn reads as 270 and not as -90.
    EXPECT_NEAR(Quaternion::Euler(0, 270, 0).Yaw(), 270.0f, 1e-3f);
}

TEST(Quaternion, LookRotationTurnsForwardOntoTheGivenDirection) {
    struct Case {
        Vector3 forward;
        float yaw;
    };
    // Two of the directions are 3 and 2 long on purpose: the length of the given direction must
    // not affect the turn.
    for (const Case c : {Case{{0, 0, 1}, 0}, Case{{1, 0, 0}, 90}, Case{{0, 0, -3}, 180}, Case{{-2, 0, 0}, 270}}) {
        const Quaternion q = Quaternion::LookRotation(c.forward);
        const Vector3 f = q * Vector3{0, 0, 1};
        const Vector3 n = c.forward.Normalized();
        EXPECT_NEAR(f.x, n.x, 1e-5f);
        EXPECT_NEAR(f.z, n.z, 1e-5f);
        EXPECT_NEAR(q.Yaw(), c.yaw, 1e-3f);
    }
    const Vector3 down = Quaternion::LookRotation({0, -1, 1}) * Vector3{0, 0, 1};
    // (0, -1, 1) has length √2, so its unit vector has y = -1/√2, about -0.707.
    EXPECT_NEAR(down.y, -std::sqrt(0.5f), 1e-5f) << "pitch follows the direction, no roll";
    // A zero vector has no direction to look along; the result is then no turn at all.
    EXPECT_TRUE(Quaternion::LookRotation({0, 0, 0}).ApproximatelyEquals(Quaternion::Identity()));
}

TEST(Quaternion, LerpMovesTheShortWayAndClampsItsFraction) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 350, 0);  // 20 degrees away the short way
    // From 10 to 350 degrees the short way passes through 0; the long way would have its middle at
    // 180.
    EXPECT_NEAR(Quaternion::Lerp(a, b, 0.5f).Yaw(), 0.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Lerp(a, b, -1).ApproximatelyEquals(a));
    // A quaternion and its negation stand for the same turn, so either sign is accepted at the far
    // end.
    EXPECT_TRUE(Quaternion::Lerp(a, b, 2).ApproximatelyEquals(b) ||
                Quaternion::Lerp(a, b, 2).ApproximatelyEquals({-b.x, -b.y, -b.z, -b.w}));
    const Quaternion q = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.3f);
    // Blending the components alone would give something shorter than 1, which would scale
    // whatever it is applied to, so the result must come back with unit length.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
}

TEST(Vector3, SlerpTurnsAlongTheArcAndInterpolatesLength) {
    const Vector3 a{0, 0, 2};
    const Vector3 b{4, 0, 0};
    const Vector3 mid = Vector3::Slerp(a, b, 0.5f);
    // The lengths 2 and 4 are interpolated apart from the direction, which gives 3 half way.
    EXPECT_NEAR(mid.Magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(mid.x, mid.z, 1e-4f) << "half way along the quarter arc";
    ExpectNear(Vector3::Slerp(a, b, 5.0f), b);  // clamped
    // Both vectors point along z, so only the length changes: 2 + 2 * (4 - 2) = 6 when the
    // fraction is not clamped.
    ExpectNear(Vector3::SlerpUnclamped(a, a * 2, 2.0f), {0, 0, 6});
}

}  // namespace
