/*
 * Lays out floor sources, bakes them into a mesh and probes the result with point samples, path
 * lengths and a walking agent. Each test arranges its sources and settings before the Bake that
 * reads them; after a failed bake or a Clear, queries are expected to find nothing. The expected
 * coordinates come from the layout of 1 x 1 cells, pulled in on open edges by the clearance of 0.4
 * that the first test pins down.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavigationFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::Vector3;
using navtest::kFloorY;
using navtest::Planar;

class NavigationWorld : public navtest::NavigationTest {};

TEST_F(NavigationWorld, BakesAFloorWhereItHasSourcesAndSamplesOnlyThere) {
    Floor(-2, 2, -2, 2, {{0, 0}});  // 5 x 5 cells with a hole in the middle
    ASSERT_TRUE(nav().Bake());
    EXPECT_TRUE(nav().isBaked());
    EXPECT_NEAR(nav().edgeClearance(), 0.4f, 1e-4f) << "0.3 rounded up to whole 0.2 cells";

    struct Case {
        const char* what;
        Vector3 point;
        float within;
        bool found;
    };
    // The floor spans -2.5 to 2.5 and the hole -0.5 to 0.5, so with a clearance of 0.4 the mesh
    // runs from 0.9 to 2.1 along +x. A search of 0.1 from 0.7 ends at 0.8 and misses, while 1.0 is
    // already on the mesh. From 2.3 a reach of 0.1 stops at 2.2, but 0.5 gets past 2.1.
    const Case cases[] = {
        {"open floor", {1.5f, kFloorY, 1.5f}, 0.2f, true},
        {"the hole's middle", {0, kFloorY, 0}, 0.5f, false},
        {"the hole's edge inside the clearance", {0.7f, kFloorY, 0}, 0.1f, false},
        {"beside the hole past the clearance", {1.0f, kFloorY, 0}, 0.1f, true},
        {"outside the floor", {4, kFloorY, 0}, 1.0f, false},
        {"the rim inside the clearance", {2.3f, kFloorY, 0}, 0.1f, false},
        {"the rim, searched wide enough", {2.3f, kFloorY, 0}, 0.5f, true},
        {"far above the floor", {1.5f, 5, 1.5f}, 0.5f, false},
    };
    for (const Case& c : cases) {
        const auto hit = nav().SamplePosition(c.point, c.within);
        EXPECT_EQ(hit.has_value(), c.found) << c.what;
        // Only an expected hit is measured, so an unexpected one fails once, on the check above.
        if (hit && c.found) {
            EXPECT_LE(Vector3::Distance(*hit, c.point), c.within) << c.what;
            EXPECT_NEAR(hit->y, kFloorY, 0.11f) << c.what;
        }
    }
    const auto rim = nav().SamplePosition({2.3f, kFloorY, 0}, 0.5f);
    ASSERT_TRUE(rim.has_value());
    EXPECT_NEAR(rim->x, 2.1f, 0.05f) << "the walkable area ends the clearance inside the rim";
}

TEST_F(NavigationWorld, PathsGoAroundHolesAndFailWhereTheFloorIsCut) {
    // Two rooms of 3 x 3 joined by one cell at (2, -1), and a separate island.
    Floor(-1, 1, -1, 1);
    Floor(3, 5, -1, 1);
    Cell(2, -1);
    Floor(9, 11, -1, 1);
    ASSERT_TRUE(nav().Bake());

    // Straight across is 4.0. The joining cell leaves a strip from z = -1.1 to -0.9, so the way
    // runs from (0, 1) to about (1.1, -0.9), along to (2.9, -0.9) and up to (4, 1): 2.2 + 1.8 +
    // 2.2, roughly 6.2, which the two bounds bracket.
    const auto around = nav().PathLength({0, kFloorY, 1}, {4, kFloorY, 1});
    ASSERT_TRUE(around.has_value());
    EXPECT_GT(*around, 4.5f) << "the way leads through the joining cell, not straight across";
    EXPECT_LT(*around, 7.0f);
    EXPECT_FALSE(nav().PathLength({0, kFloorY, 0}, {10, kFloorY, 0}).has_value()) << "the island is not reachable";
    // x = 7 lies in the gap between 5.5 and 8.5, so here the end point itself has no floor under
    // it.
    EXPECT_FALSE(nav().PathLength({0, kFloorY, 0}, {7, kFloorY, 0}).has_value()) << "no mesh near the end";
}

TEST_F(NavigationWorld, SourcesArePlacedByTheirTransformAndOnlyActiveEnabledOnesCount) {
    // A 1 x 4 box turned a quarter turn covers 4 x 1 along x.
    engine::GameObject& turned = world().CreateObject("Turned");
    turned.SetRotation(engine::Quaternion::Euler(0, 90, 0));
    turned.AddComponent<engine::NavMeshSource>().size = {1, 0.2f, 4};
    // A scaled child of a moved parent: covers x in [8, 12], z in [-1, 1].
    engine::GameObject& parent = world().CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    engine::GameObject& child = world().CreateObject("Scaled", &parent);
    child.SetLocalScale({4, 1, 2});
    child.AddComponent<engine::NavMeshSource>().size = {1, 0.2f, 1};
    // Neither of these is baked.
    engine::GameObject& off = world().CreateObject("Off");
    off.SetPosition({0, 0, 10});
    off.AddComponent<engine::NavMeshSource>().SetEnabled(false);
    engine::GameObject& inactive = world().CreateObject("Inactive");
    inactive.SetPosition({10, 0, 10});
    inactive.AddComponent<engine::NavMeshSource>();
    inactive.SetActive(false);
    ASSERT_TRUE(nav().Bake());

    // Turned, the box covers x to 2 and z to 0.5, so the mesh reaches x = 1.6 but only z = 0.1.
    // Without the rotation both this check and the next would flip.
    EXPECT_TRUE(Walkable({1.5f, kFloorY, 0}));
    EXPECT_FALSE(Walkable({0, kFloorY, 1.5f}, 0.5f));
    // The scaled child's mesh ends at x = 11.6 and z = 0.6, so this point holds only if the
    // parent's position and both scale factors are applied.
    EXPECT_TRUE(Walkable({11.5f, kFloorY, 0.5f}));
    EXPECT_FALSE(Walkable({0, kFloorY, 10}, 0.5f)) << "disabled source";
    EXPECT_FALSE(Walkable({10, kFloorY, 10}, 0.5f)) << "inactive source";
}

TEST_F(NavigationWorld, ClearDropsTheMeshAndANewBakeReplacesIt) {
    Floor(-2, 2, -2, 2);
    engine::GameObject& floorB = world().CreateObject("FloorB");
    floorB.SetPosition({20, 0, 0});
    auto& sourceB = floorB.AddComponent<engine::NavMeshSource>();
    sourceB.size = {5, 0.2f, 5};
    // Kept out of the first bake, so that the two bakes cover different ground.
    sourceB.SetEnabled(false);
    ASSERT_TRUE(nav().Bake());
    auto& agent = Agent({0, kFloorY, 0});
    ASSERT_TRUE(agent.isOnNavMesh());

    nav().Clear();
    EXPECT_FALSE(nav().isBaked());
    EXPECT_FALSE(Walkable({0, kFloorY, 0}, 0.5f));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({1, kFloorY, 1}));
    Frames(5);  // frames without a mesh are harmless

    // The next match: the first floor goes, the second comes.
    for (auto* s : world().FindObjectsOfType<engine::NavMeshSource>())
        if (s != &sourceB) s->SetEnabled(false);
    sourceB.SetEnabled(true);
    // Moved before the bake, since the agent is expected to join the new mesh where it stands,
    // without being enabled again.
    agent.gameObject().SetPosition({20, kFloorY, 0});
    ASSERT_TRUE(nav().Bake());
    EXPECT_FALSE(Walkable({0, kFloorY, 0}, 0.5f));
    EXPECT_TRUE(Walkable({21, kFloorY, 1}));
    EXPECT_TRUE(agent.isOnNavMesh()) << "an enabled agent joins the new mesh";
    ASSERT_TRUE(agent.SetDestination({21.5f, kFloorY, 1.5f}));
    EXPECT_GT(WalkUntilArrived(agent), 0);
    EXPECT_LT(Planar(agent.gameObject().position(), {21.5f, 0, 1.5f}), 0.1f);
}

TEST_F(NavigationWorld, RefusesToBakeWithoutSourcesOrWithSettingsOutOfLimits) {
    testsupport::LogCapture log;
    EXPECT_FALSE(nav().Bake());
    EXPECT_TRUE(log.Contains("NavigationWorld: nothing to bake, no active NavMeshSource"));
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 10).has_value());
    EXPECT_FALSE(nav().PathLength({0, 0, 0}, {1, 0, 0}).has_value());

    Floor(-2, 2, -2, 2);
    nav().settings.cellSize = 0;
    EXPECT_FALSE(nav().Bake());
    // Back to the defaults, so that the tile limit is the only reason left for the next refusal.
    nav().settings = {};
    nav().settings.maxTiles = 2;  // the 5 x 5 floor needs 4 tiles of 3.2
    EXPECT_FALSE(nav().Bake());
    EXPECT_FALSE(nav().isBaked());
    nav().settings = {};
    EXPECT_TRUE(nav().Bake());
    // 5 / 3.2 rounds up to 2 tiles along each axis, hence 4.
    EXPECT_EQ(nav().tileCount(), 4);
}

}  // namespace
