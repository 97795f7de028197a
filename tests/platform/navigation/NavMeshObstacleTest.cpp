#include <gtest/gtest.h>

#include <DetourTileCache.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/navigation/NavigationFixture.h"
#include "platform/resources/ComponentTypes.h"
#include "support/LogCapture.h"

namespace {

using engine::Vector3;
using navtest::kFloorY;
using navtest::Planar;

/// A room 11 wide (x from -5.5 to 5.5) and 7 deep (z from -3.5 to 3.5), with a wall that
/// crosses it at x = 0 from the -z rim up to z = 1.5, leaving a gap of 2 on the +z side.
class NavMeshObstacle : public navtest::NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        Floor(-5, 5, -3, 3);
    }
    engine::NavMeshObstacle& CrossWall(bool enabled = true) { return Wall({0, 0, -1}, 0.4f, 5, enabled); }

    const Vector3 from{-4, kFloorY, -2};
    const Vector3 to{4, kFloorY, -2};
    static constexpr float kStraight = 8;
};

TEST_F(NavMeshObstacle, AgentsGoAroundAnEnabledObstacleAndThroughOnceItIsDisabled) {
    ASSERT_TRUE(nav().Bake());
    auto& wall = CrossWall();
    EXPECT_TRUE(wall.isCarving());
    const auto around = nav().PathLength(from, to);
    ASSERT_TRUE(around.has_value());
    EXPECT_GT(*around, kStraight + 3) << "through the gap at the +z side";

    auto& a = Agent(from);
    ASSERT_TRUE(a.SetDestination(to));
    float highest = -10;
    for (int i = 0; i < 600 && a.hasPath(); ++i) {
        Frames(1);
        const Vector3 p = a.gameObject().position();
        highest = std::max(highest, p.z);
        if (std::abs(p.x) < 0.5f) {
            EXPECT_GT(p.z, 1.5f) << "crossed the wall at z " << p.z;
        }
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_GT(highest, 1.5f);
    EXPECT_LT(Planar(a.gameObject().position(), to), 0.06f);

    wall.SetEnabled(false);
    EXPECT_FALSE(wall.isCarving());
    const auto straight = nav().PathLength(to, from);
    ASSERT_TRUE(straight.has_value());
    EXPECT_NEAR(*straight, kStraight, 0.05f);
    ASSERT_TRUE(a.SetDestination(from));
    float highestBack = -10;
    for (int i = 0; i < 600 && a.hasPath(); ++i) {
        Frames(1);
        highestBack = std::max(highestBack, a.gameObject().position().z);
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(highestBack, -1.8f) << "straight back along z = -2";
}

TEST_F(NavMeshObstacle, PathsUnderWayReactToTheObstacleAtOnce) {
    ASSERT_TRUE(nav().Bake());
    auto& a = Agent(from);
    ASSERT_TRUE(a.SetDestination(to));
    Seconds(0.3f);
    ASSERT_NEAR(a.remainingDistance(), Planar(a.gameObject().position(), to), 0.05f);

    // Closing the way mid-walk: the remaining path now leads around the wall.
    auto& wall = CrossWall();
    Frames(1);
    const float aroundLeft = a.remainingDistance();
    EXPECT_GT(aroundLeft, Planar(a.gameObject().position(), to) + 3);
    Seconds(0.4f);
    EXPECT_GT(a.gameObject().position().z, -1.8f) << "heading for the gap";

    // Opening it again: straight on from where it is.
    wall.SetEnabled(false);
    Frames(1);
    EXPECT_NEAR(a.remainingDistance(), Planar(a.gameObject().position(), to), 0.1f);
    EXPECT_GT(WalkUntilArrived(a), 0);
}

TEST_F(NavMeshObstacle, OpeningAWayElsewhereShortensPathsUnderWay) {
    // A wall with a narrow gap at each end; a door closes the -z gap. With small tiles the way
    // round through the +z gap does not touch the door's tiles, so only the opening itself can
    // shorten it.
    nav().settings.tileSize = 8;
    ASSERT_TRUE(nav().Bake());
    Wall({0, 0, 0}, 0.4f, 4);
    auto& door = Wall({0, 0, -3}, 0.4f, 1.2f);
    auto& a = Agent(from);
    ASSERT_TRUE(a.SetDestination(to));
    Seconds(0.3f);
    const float around = a.remainingDistance();
    EXPECT_GT(around, kStraight + 4);

    door.SetEnabled(false);
    Frames(1);
    const float shortened = a.remainingDistance();
    EXPECT_LT(shortened, around - 4) << "now through the -z gap";
    EXPECT_GT(WalkUntilArrived(a), 0);
}

TEST_F(NavMeshObstacle, AnAgentHeldUpByAClosedWayWalksOnWhenItOpens) {
    // Small tiles, and a gate across the whole room whose grown cut (x from 0.95 to 1.95) lies
    // in the tile column from 0.9: the agent waits in the column before it, whose polygons the
    // opening leaves alone, so only the opening itself can send it on.
    nav().settings.tileSize = 8;
    ASSERT_TRUE(nav().Bake());
    auto& gate = Wall({1.45f, 0, 0}, 0.2f, 7);
    EXPECT_FALSE(nav().PathLength(from, to).has_value());
    auto& a = Agent(from);
    EXPECT_EQ(a.pathStatus(), engine::NavMeshPathStatus::Invalid) << "no destination yet";
    ASSERT_TRUE(a.SetDestination(to));
    Frames(3);
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), engine::NavMeshPathStatus::Partial) << "known once planned, while it walks";
    EXPECT_GT(WalkUntilArrived(a), 0) << "it walks as near as it can and stops there";
    EXPECT_LT(a.gameObject().position().x, 0.9f);
    EXPECT_GT(a.gameObject().position().x, 0.5f);
    Seconds(0.5f);
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.pathStatus(), engine::NavMeshPathStatus::Partial) << "and after it halted at its end";

    gate.SetEnabled(false);
    EXPECT_TRUE(a.hasPath()) << "the destination is in reach again";
    Frames(3);
    EXPECT_EQ(a.pathStatus(), engine::NavMeshPathStatus::Complete);
    EXPECT_GT(WalkUntilArrived(a), 0);
    EXPECT_LT(Planar(a.gameObject().position(), to), 0.06f);
    EXPECT_EQ(a.pathStatus(), engine::NavMeshPathStatus::Complete);
}

TEST_F(NavMeshObstacle, ABakeInTheFrameItsObjectIsDestroyedLeavesItOut) {
    auto& wall = CrossWall();
    world().Destroy(&wall.gameObject());  // the old level goes while the new one is laid out
    ASSERT_TRUE(nav().Bake());
    EXPECT_NEAR(*nav().PathLength(from, to), kStraight, 0.05f);
    Frames(1);
    EXPECT_EQ(nav().obstacleCount(), 0u);
}

TEST_F(NavMeshObstacle, OneEnabledBeforeTheBakeIsCutInAfterIt) {
    auto& wall = CrossWall();
    EXPECT_FALSE(wall.isCarving());
    EXPECT_EQ(nav().obstacleCount(), 1u);
    ASSERT_TRUE(nav().Bake());
    EXPECT_TRUE(wall.isCarving());
    EXPECT_GT(*nav().PathLength(from, to), kStraight + 3);

    // Re-baking keeps it cut in; destroying it takes it out.
    ASSERT_TRUE(nav().Bake());
    EXPECT_GT(*nav().PathLength(from, to), kStraight + 3);
    world().Destroy(&wall.gameObject());
    Frames(1);
    EXPECT_EQ(nav().obstacleCount(), 0u);
    EXPECT_NEAR(*nav().PathLength(from, to), kStraight, 0.05f);
}

TEST_F(NavMeshObstacle, ShapesCoverTheirFootprintGrownByTheEdgeClearance) {
    ASSERT_TRUE(nav().Bake());
    struct Case {
        const char* what;
        engine::NavMeshObstacleShape shape;
        Vector3 size;
        float yaw;
        Vector3 blocked, free;
    };
    const Case cases[] = {
        // A 1 x 1 box at (2, 0): blocked up to 0.5 + 0.4 from its centre.
        {"box", engine::NavMeshObstacleShape::Box, {1, 1, 1}, 0, {2.8f, kFloorY, 0}, {3.25f, kFloorY, 0}},
        {"long box along x",
         engine::NavMeshObstacleShape::Box,
         {3, 1, 0.2f},
         0,
         {3.3f, kFloorY, 0},
         {2, kFloorY, 0.9f}},
        {"long box turned to z",
         engine::NavMeshObstacleShape::Box,
         {3, 1, 0.2f},
         90,
         {2, kFloorY, 1.3f},
         {3.3f, kFloorY, 0}},
        {"long box turned 45",
         engine::NavMeshObstacleShape::Box,
         {3, 1, 0.2f},
         45,
         {2.9f, kFloorY, -0.9f},
         {2.9f, kFloorY, 0.9f}},
        {"cylinder",
         engine::NavMeshObstacleShape::Cylinder,
         {0.8f, 1, 0.8f},
         0,
         {2.4f, kFloorY, 0.4f},
         {2.85f, kFloorY, 0.85f}},
    };
    for (const Case& c : cases) {
        engine::GameObject& o = world().CreateObject(c.what);
        o.SetPosition({2, 0, 0});
        o.SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
        auto& ob = o.AddComponent<engine::NavMeshObstacle>();
        ob.SetEnabled(false);
        ob.shape = c.shape;
        ob.size = c.size;
        ob.center = {0, 0.5f, 0};
        EXPECT_TRUE(Walkable(c.blocked)) << c.what;
        ob.SetEnabled(true);
        EXPECT_FALSE(Walkable({2, kFloorY, 0})) << c.what;
        EXPECT_FALSE(Walkable(c.blocked)) << c.what;
        EXPECT_TRUE(Walkable(c.free)) << c.what;
        world().Destroy(&o);
        Frames(1);
        EXPECT_TRUE(Walkable({2, kFloorY, 0})) << c.what;
    }
}

TEST_F(NavMeshObstacle, FollowsItsObjectAndPushesAnAgentItLandsOnOffToTheSide) {
    ASSERT_TRUE(nav().Bake());
    auto& blocker = Wall({-2, 0, 0}, 0.8f, 0.8f);
    ASSERT_FALSE(Walkable({-2, kFloorY, 0}));
    auto& a = Agent({2, kFloorY, 0});
    ASSERT_TRUE(a.isOnNavMesh());

    blocker.gameObject().SetPosition({2, 0, 0});  // onto the standing agent
    Frames(1);
    EXPECT_TRUE(Walkable({-2, kFloorY, 0}));
    EXPECT_FALSE(Walkable({2, kFloorY, 0}));
    EXPECT_TRUE(a.isOnNavMesh());
    const Vector3 p = a.gameObject().position();
    EXPECT_GE(Planar(p, {2, 0, 0}), 0.75f) << "moved out of the obstacle with its object";
    EXPECT_TRUE(Walkable({p.x, kFloorY, p.z}));

    // Moves smaller than the threshold keep the cut where it is.
    blocker.moveThreshold = 0.5f;
    blocker.gameObject().SetPosition({2.3f, 0, 0});
    Frames(1);
    EXPECT_FALSE(Walkable({1.3f, kFloorY, 0})) << "still cut at x = 2";
}

TEST_F(NavMeshObstacle, AStillObstacleWhoseValuesChangeIsCutInAgain) {
    // An obstacle that stands still is not measured again every frame; a change of its
    // authored values must still be seen without any move of its object.
    struct Case {
        const char* what;
        void (*change)(engine::NavMeshObstacle& o);
        Vector3 walkable, blocked;
    };
    const Case cases[] = {
        {"size grown", [](engine::NavMeshObstacle& o) { o.size = {3, 1, 0.8f}; }, {-3.0f, kFloorY, 1.5f},
         {-0.6f, kFloorY, 0}},
        {"centre shifted", [](engine::NavMeshObstacle& o) { o.center = {1.5f, 0.5f, 0}; }, {-2, kFloorY, 0},
         {-0.5f, kFloorY, 0}},
        {"threshold lowered after a smaller move",
         [](engine::NavMeshObstacle& o) {
             o.gameObject().SetPosition({-1.55f, 0, 0});
             o.gameObject().world().Frame(1.0f / 60);  // under the threshold of 0.5: the cut stays
             o.moveThreshold = 0.1f;
         },
         {-2.6f, kFloorY, 0}, {-1.0f, kFloorY, 0}},
    };
    ASSERT_TRUE(nav().Bake());
    for (const Case& c : cases) {
        auto& blocker = Wall({-2, 0, 0}, 0.8f, 0.8f);
        blocker.moveThreshold = 0.5f;
        Frames(2);  // seen standing still
        ASSERT_FALSE(Walkable({-2, kFloorY, 0})) << c.what;
        ASSERT_TRUE(Walkable(c.blocked)) << c.what;
        c.change(blocker);
        Frames(1);
        EXPECT_TRUE(Walkable(c.walkable)) << c.what;
        EXPECT_FALSE(Walkable(c.blocked)) << c.what;
        world().Destroy(&blocker.gameObject());
        Frames(1);
    }
}

/// Notes each obstacle change as "+box", "+cylinder", "-" (with the obstacle's reference) or "flush".
struct ChangeLog : engine::NavigationWorld::CrowdObserver {
    std::vector<std::string> seen;
    std::vector<unsigned> refs;
    void ObstacleAdded(const dtTileCache& cache, unsigned obstacle) override {
        const dtTileCacheObstacle* ob = cache.getObstacle(static_cast<int>(cache.decodeObstacleIdObstacle(obstacle)));
        seen.push_back(ob->type == DT_OBSTACLE_CYLINDER ? "+cylinder" : "+box");
        refs.push_back(obstacle);
    }
    void ObstacleRemoved(unsigned obstacle) override {
        seen.push_back("-");
        refs.push_back(obstacle);
    }
    void ObstaclesFlushed() override { seen.push_back("flush"); }
};

TEST_F(NavMeshObstacle, AnObserverIsToldOfEveryChangeInOrderAcrossBakes) {
    ChangeLog log;
    nav().SetCrowdObserver(&log);
    auto& wall = CrossWall(false);
    ASSERT_TRUE(nav().Bake());
    EXPECT_EQ(log.seen, (std::vector<std::string>{"flush"})) << "the bake flushes; nothing was cut in yet";
    log.seen.clear();

    wall.SetEnabled(true);
    wall.SetEnabled(false);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"+box", "flush", "-", "flush"}));
    ASSERT_EQ(log.refs.size(), 2u);
    EXPECT_NE(log.refs[0], 0u);
    EXPECT_EQ(log.refs[1], log.refs[0]) << "the removal names the obstacle that was added";

    // A new bake makes a new mesh: it reports to the same observer, an enabled obstacle first.
    log.seen.clear();
    wall.shape = engine::NavMeshObstacleShape::Cylinder;
    wall.SetEnabled(true);
    log.seen.clear();
    ASSERT_TRUE(nav().Bake());
    EXPECT_EQ(log.seen, (std::vector<std::string>{"+cylinder", "flush"}));

    nav().SetCrowdObserver(nullptr);
    wall.SetEnabled(false);
    EXPECT_EQ(log.seen.size(), 2u) << "no observer, no notes";
}

TEST_F(NavMeshObstacle, MoreObstaclesThanTheMeshHoldsAreLoggedAndLeftOut) {
    nav().settings.maxObstacles = 2;
    ASSERT_TRUE(nav().Bake());
    testsupport::LogCapture log;
    auto& a = Wall({-3, 0, 0}, 0.5f, 0.5f);
    auto& b = Wall({0, 0, 0}, 0.5f, 0.5f);
    auto& c = Wall({3, 0, 0}, 0.5f, 0.5f);
    EXPECT_TRUE(a.isCarving());
    EXPECT_TRUE(b.isCarving());
    EXPECT_FALSE(c.isCarving());
    EXPECT_TRUE(log.Contains("NavigationWorld: no room for another obstacle (maxObstacles reached)"));
    EXPECT_TRUE(Walkable({3, kFloorY, 0}));
    // Many toggles reuse the freed room.
    for (int i = 0; i < 100; ++i) {
        b.SetEnabled(false);
        b.SetEnabled(true);
    }
    EXPECT_TRUE(b.isCarving());
    EXPECT_FALSE(Walkable({0, kFloorY, 0}));
}

TEST_F(NavMeshObstacle, TemplateValuesAreRead) {
    testsupport::LogCapture log;
    auto ob = std::static_pointer_cast<engine::NavMeshObstacle>(engine::ComponentTypes::Prototype(
        "NavMeshObstacle", engine::Json::parse(R"({"shape": "cylinder", "size": [0.8, 1.6, 0.8],
            "center": [0, 0.8, 0], "enabled": false})"))());
    EXPECT_EQ(ob->shape, engine::NavMeshObstacleShape::Cylinder);
    EXPECT_EQ(ob->size, (Vector3{0.8f, 1.6f, 0.8f}));
    EXPECT_EQ(ob->center, (Vector3{0, 0.8f, 0}));
    EXPECT_FALSE(ob->enabled());
    EXPECT_TRUE(log.lines.empty());
    auto bad = std::static_pointer_cast<engine::NavMeshObstacle>(engine::ComponentTypes::Prototype(
        "NavMeshObstacle", engine::Json::parse(R"({"shape": "cone", "size": [0, 1, 1]})"))());
    EXPECT_EQ(bad->shape, engine::NavMeshObstacleShape::Box);
    EXPECT_EQ(bad->size, Vector3::One());
    EXPECT_EQ(log.lines.size(), 2u);
}

/// Cells squeezed between a hole and a 1 x 1 obstacle on the next cell: the mesh keeps a strip
/// of one voxel at the squeezed cell's centre, whichever side the obstacle is on.
class ObstacleBesideAHole : public navtest::NavigationTest {};

TEST_F(ObstacleBesideAHole, TheSqueezedCellKeepsItsCentreWalkableOnEverySide) {
    struct Case {
        const char* what;
        int cell[2], hole[2], obstacle[2];
    };
    const Case cases[] = {
        {"obstacle on the -z side", {-4, -4}, {-4, -3}, {-4, -5}},
        {"obstacle on the +z side", {4, -4}, {4, -5}, {4, -3}},
        {"obstacle on the -x side", {-4, 4}, {-3, 4}, {-5, 4}},
        {"obstacle on the +x side", {4, 4}, {3, 4}, {5, 4}},
    };
    std::set<std::pair<int, int>> holes;
    for (const Case& c : cases) holes.insert({c.hole[0], c.hole[1]});
    Floor(-6, 6, -6, 6, holes);
    ASSERT_TRUE(nav().Bake());
    for (const Case& c : cases) {
        const Vector3 at{static_cast<float>(c.obstacle[0]), 0, static_cast<float>(c.obstacle[1])};
        Wall(at, 1, 1);
    }
    for (const Case& c : cases) {
        const Vector3 centre{static_cast<float>(c.cell[0]), kFloorY, static_cast<float>(c.cell[1])};
        EXPECT_TRUE(Walkable(centre)) << c.what;
        const Vector3 obstacleCentre{static_cast<float>(c.obstacle[0]), kFloorY, static_cast<float>(c.obstacle[1])};
        EXPECT_FALSE(Walkable(obstacleCentre)) << c.what;
    }
}

}  // namespace
