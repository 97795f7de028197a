/*
 * Lays out arenas over many sizes, runner counts and seeds, and compares what stands on them with
 * figures worked out separately in the tests. Read sorts the grid's children into a Survey by kind
 * and cell, while Bounds works out where the edges must lie. A Survey holds plain pointers to the
 * pieces, so it may be used only until its grid is destroyed at the end of a round. The score
 * lives in the shared GameManager and grows with each layout, so tests that compare it set it to
 * zero first. Further tests cover the Neighbor's start, the returned figures and sizes that are
 * refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "game/GameManager.h"
#include "game/pieces/TileBehavior.h"
#include "support/ArenaFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct Cell {
    int c, r;
    // Orders by column and then by row, which is what lets cells serve as keys in the maps and
    // sets below.
    bool operator<(const Cell& o) const { return c != o.c ? c < o.c : r < o.r; }
    bool operator==(const Cell& o) const = default;
};

/// What one laid-out arena looks like, read back from its objects.
struct Survey {
    std::map<std::string, int> kinds;
    std::map<Cell, const GameObject*> cells;  // tiles, safe zones, holes, walls, corners, gates
    std::vector<const GameObject*> corners;   // in creation order
    std::vector<const GameObject*> gates;
    std::vector<const GameObject*> walls;
    int duplicates = 0;
};

std::string Kind(const GameObject& o) {
    // Escape points are told by name, so this comes before the tag is looked at. Walls and corners
    // share the tag "Boundary" and differ in which child is switched on: an active second child
    // makes a corner.
    if (o.name() == "EscapePoint") return "escapePoint";
    if (o.tag() == "Boundary") return o.GetChild(1)->activeSelf() ? "corner" : "wall";
    return o.tag();
}

Survey Read(const GridManager& g) {
    Survey s;
    for (const GameObject* o : g.gameObject().children()) {
        const std::string kind = Kind(*o);
        ++s.kinds[kind];
        // These lie outside the edge cells; entered here, they would push the number of cells past
        // width times height.
        if (kind == "Exit" || kind == "escapePoint") continue;
        // Pieces stand on whole units, and rounding takes out small float errors: 2.9999 becomes
        // 3, where a plain cast would give 2.
        const Cell cell{static_cast<int>(std::lround(o->position().x)), static_cast<int>(std::lround(o->position().z))};
        // The first piece on a cell stays in the map and a later one only raises the count. A
        // later one is still added to the lists of corners, gates and walls.
        if (!s.cells.emplace(cell, o).second) ++s.duplicates;
        if (kind == "corner") s.corners.push_back(o);
        if (kind == "Gate") s.gates.push_back(o);
        if (kind == "wall") s.walls.push_back(o);
    }
    return s;
}

// The edge cells for a given size. Width 10 gives columns -5 to 4 and width 13 gives -6 to 6. Rows
// are mirrored: height 10 gives -4 to 5. An even size therefore has its extra column on the
// negative side and its extra row on the positive side.
struct Bounds {
    int cMin, cMax, rMin, rMax;
    explicit Bounds(const GridManager& g) {
        const int W = static_cast<int>(g.gridSize.x), H = static_cast<int>(g.gridSize.y);
        cMin = -(W / 2);
        cMax = (W + 1) / 2 - 1;
        rMax = H / 2;
        rMin = -((H + 1) / 2 - 1);
    }
    bool OnXEdge(Cell k) const { return k.c == cMin || k.c == cMax; }
    bool OnZEdge(Cell k) const { return k.r == rMin || k.r == rMax; }
};

Cell CellOf(const GameObject* o) {
    return {static_cast<int>(std::lround(o->position().x)), static_cast<int>(std::lround(o->position().z))};
}

class GridLayout : public testsupport::ArenaFixture {};

struct LayoutCase {
    int width, height, players;
    unsigned seed;
};

TEST_F(GridLayout, InvariantsHoldOverSizesRunnerCountsAndSeeds) {
    std::vector<LayoutCase> cases;
    // Twelve sizes, five runner counts and two seeds make 120 square arenas; the three added below
    // are not square, so a mix-up of width and height would show. Size goes into the seed, so each
    // size draws differently: size 10 uses 1001 and 1002.
    for (int size = 10; size <= 21; ++size)
        for (int players : {1, 3, 4, 6, 12})
            for (unsigned seed : {1u, 2u}) cases.push_back({size, size, players, seed + 100u * size});
    cases.push_back({10, 14, 3, 4});
    cases.push_back({21, 12, 8, 5});
    cases.push_back({15, 10, 2, 6});
    int firstSeen = 0, secondSeen = 0;

    for (const LayoutCase& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " players " +
                     std::to_string(k.players) + " seed " + std::to_string(k.seed));
        GameManager::Instance().Score = 0;
        GridManager& g = LayOut(k.width, k.height, k.players, k.seed);
        Survey s = Read(g);
        // For 10 by 10 this is 64 cells inside and 36 on the edge, 100 together. With 4 corners
        // and 12 gates, 20 edge cells are left for walls.
        const int interior = (k.width - 2) * (k.height - 2);
        const int edge = 2 * k.width + 2 * k.height - 4;

        // Every cell exactly once.
        EXPECT_EQ(s.duplicates, 0);
        EXPECT_EQ(static_cast<int>(s.cells.size()), k.width * k.height);
        EXPECT_EQ(g.tileCounter, interior);
        // Asking the map for a kind that was not laid gives 0, so an arena without holes still
        // adds up.
        EXPECT_EQ(s.kinds["Tile"] + s.kinds["Safezone"] + s.kinds["Hole"], interior);
        EXPECT_EQ(s.kinds["wall"] + s.kinds["corner"] + s.kinds["Gate"], edge);
        EXPECT_EQ(s.kinds["corner"], 4);
        EXPECT_EQ(s.kinds["Gate"], 12);
        EXPECT_EQ(s.kinds["Exit"], 12);
        EXPECT_EQ(s.kinds["escapePoint"], 12);
        EXPECT_EQ(g.escapePoint.size(), 12u);
        EXPECT_EQ(g.Door.size(), 12u);
        ASSERT_EQ(g.poles.size(), 12u);
        // Poles and doors are matched by index, and each pole is the first child of its door.
        for (std::size_t i = 0; i < g.Door.size(); ++i) EXPECT_EQ(g.poles[i], g.Door[i]->GetChild(0));

        // Tiles and score.
        EXPECT_EQ(g.LevelTiles, static_cast<int>(g.Tiles.size()));
        EXPECT_EQ(s.kinds["Tile"], g.LevelTiles);
        // Holds only because the score was set to zero before this layout; each floor tile adds
        // one.
        EXPECT_EQ(GameManager::Instance().Score, g.LevelTiles);
        ASSERT_FALSE(g.RandomPoints.empty());
        EXPECT_EQ(g.RandomPoints.front(), &g.Tiles.front()->gameObject()) << "the first floor tile roams";

        // Safe zones: spacing from the runner count, at least one per runner here.
        const int base = interior / k.players;
        EXPECT_GE(g.safezoneGap, base - base / 2);
        EXPECT_LE(g.safezoneGap, std::max(1, base - base / 4));
        EXPECT_GE(static_cast<int>(g.safezones.size()), k.players);
        EXPECT_EQ(g.safezones.size(), g.safezoneBeh.size());
        if (k.players == 1) {
            // The number in the name is the counter of the cell, so with one runner the very first
            // cell is a safe zone whatever the seed.
            EXPECT_EQ(g.safezones.front()->name(), "Safezone1") << "first interior cell";
        }

        // Corners in walk order with their rotations.
        const Bounds b(g);
        ASSERT_EQ(s.corners.size(), 4u);
        // The order shows how the layout walks: columns from left to right, and within a column
        // from the highest row down. The yaws below follow the same order.
        const Cell expectCorner[] = {{b.cMin, b.rMax}, {b.cMin, b.rMin}, {b.cMax, b.rMax}, {b.cMax, b.rMin}};
        const float expectYaw[] = {90, 0, 180, 270};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(CellOf(s.corners[i]).c, expectCorner[i].c);
            EXPECT_EQ(CellOf(s.corners[i]).r, expectCorner[i].r);
            EXPECT_NEAR(s.corners[i]->rotation().Yaw(), expectYaw[i], 1e-2f);
            // A corner shows its second child, so the first, which belongs to a plain wall, has to
            // be off.
            EXPECT_FALSE(s.corners[i]->GetChild(0)->activeSelf());
        }

        // Gates: one of the two pinwheels, turned on the ±z edges only; walls likewise.
        std::set<Cell> gateCells;
        for (const GameObject* gate : s.gates) {
            const Cell cell = CellOf(gate);
            gateCells.insert(cell);
            // Gates and walls are modelled along different axes: on a ±z edge a gate is turned by
            // 90 degrees and a wall is not, while on an x edge it is the other way round.
            EXPECT_NEAR(gate->rotation().Yaw(), b.OnZEdge(cell) ? 90.0f : 0.0f, 1e-2f);
        }
        // Three gates on each side, set off from the middle. On every side the two pinwheels use
        // different cells, such as rows 1 to 3 against 0 to -2 at `cMin`, so a mixture of the two
        // matches neither set.
        const std::set<Cell> firstPinwheel = {{b.cMin, 1},  {b.cMin, 2},  {b.cMin, 3},  {-1, b.rMin},
                                              {-2, b.rMin}, {-3, b.rMin}, {0, b.rMax},  {1, b.rMax},
                                              {2, b.rMax},  {b.cMax, 0},  {b.cMax, -1}, {b.cMax, -2}};
        const std::set<Cell> secondPinwheel = {{-1, b.rMax}, {-2, b.rMax}, {-3, b.rMax}, {b.cMin, 0},
                                               {b.cMin, -1}, {b.cMin, -2}, {b.cMax, 1},  {b.cMax, 2},
                                               {b.cMax, 3},  {0, b.rMin},  {1, b.rMin},  {2, b.rMin}};
        EXPECT_TRUE(gateCells == firstPinwheel || gateCells == secondPinwheel);
        (gateCells == firstPinwheel ? firstSeen : secondSeen) += 1;
        for (const GameObject* wall : s.walls) {
            const Cell cell = CellOf(wall);
            EXPECT_NEAR(wall->rotation().Yaw(), b.OnXEdge(cell) ? 90.0f : 0.0f, 1e-2f);
        }

        // Each escape point lies one unit outside its gate, in the gate's outward direction.
        for (std::size_t i = 0; i < 12; ++i) {
            // Doors and escape points are matched by index, so this also checks that both lists
            // were filled in the same order.
            const Vector3 gatePos = g.Door[i]->position();
            const Vector3 out = g.escapePoint[i] - gatePos;
            const Cell cell = CellOf(g.Door[i]);
            // The x edges are looked at first, and dz stays 0 there. On a 10 by 10 arena the gate
            // at (-5, 1) gives (-1, 0), and the one at (0, 5) gives (0, 1).
            const float dx = cell.c == b.cMin ? -1.0f : cell.c == b.cMax ? 1.0f : 0.0f;
            const float dz = b.OnXEdge(cell) ? 0.0f : (cell.r == b.rMax ? 1.0f : -1.0f);
            EXPECT_NEAR(out.x, dx, 1e-4f);
            EXPECT_NEAR(out.z, dz, 1e-4f);
        }

        // The Neighbor starts on a floor tile (or nowhere chosen: the origin).
        bool onTile = g.EnemyPosition == Vector3::Zero();
        for (const TileBehavior* t : g.Tiles) {
            const Vector3 p = t->gameObject().position();
            // Only x and z are compared, since the start may be at another height than the tile.
            onTile |= std::abs(p.x - g.EnemyPosition.x) < 1e-4f && std::abs(p.z - g.EnemyPosition.z) < 1e-4f;
        }
        EXPECT_TRUE(onTile);
        EXPECT_TRUE(g.neighborSpawned);

        // The grid has to be gone before the next round, and `s` and `g` must not be used after
        // this.
        world().Destroy(&g.gameObject());
        world().FlushDestroyed();
    }
    EXPECT_GT(firstSeen, 0) << "the first draw picks either pinwheel";
    EXPECT_GT(secondSeen, 0);
}

TEST_F(GridLayout, TenByTenWithThreeRunnersHasTheDocumentedCountsAndSpacing) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        GameManager::Instance().Score = 0;
        GridManager& g = LayOut(10, 10, 3, seed);
        EXPECT_EQ(g.tileCounter, 64);
        // Tighter than the general lower limit, which would be 11 for these numbers: 64 / 3 = 21
        // and 21 - 10 = 11.
        EXPECT_GE(g.safezoneGap, 12);
        EXPECT_LE(g.safezoneGap, 16);
        world().Destroy(&g.gameObject());
        world().FlushDestroyed();
    }
}

TEST_F(GridLayout, PiecesAreNamedWithTheCounterAndOnlyTilesRoam) {
    GridManager& g = LayOut(12, 12, 4, 9);
    std::set<std::string> names;
    for (const TileBehavior* t : g.Tiles) {
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with "I".
        EXPECT_EQ(t->gameObject().name().rfind("I", 0), 0u);
        EXPECT_TRUE(names.insert(t->gameObject().name()).second) << "tile names are unique";
    }
    for (const GameObject* o : g.RandomPoints) EXPECT_TRUE(o->CompareTag("Tile"));
    for (const GameObject* o : g.gameObject().children()) {
        if (o->CompareTag("Hole")) {
            EXPECT_EQ(o->name().rfind("Hole", 0), 0u);
        } else if (o->CompareTag("Exit")) {
            EXPECT_EQ(o->name(), "Exit(Clone)");
        } else if (o->CompareTag("Gate")) {
            EXPECT_EQ(o->name(), "Gate(Clone)");
        }
    }
}

TEST_F(GridLayout, NeighborStartIsOfferedOnlyWhenEveryRunnerHasAZoneOrAtTheEnd) {
    // Nothing is laid out here. The fields are set by hand to bring SetEnemyPosition into the
    // states that matter.
    GridManager& g = MakeGrid();
    g.gridSize = {10, 10};
    g.PlayerCount = 2;
    g.tileCounter = 5;
    g.SetEnemyPosition({3, 0.5f, 3}, 10);
    EXPECT_FALSE(g.neighborSpawned) << "no safe zone laid yet and far from the last tiles";
    EXPECT_EQ(g.EnemyPosition, Vector3::Zero());
    g.tileCounter = 61;  // 64 interior cells: the last three tiles always take it
    g.SetEnemyPosition({4, 0.5f, 4}, 10);
    EXPECT_TRUE(g.neighborSpawned);
    EXPECT_EQ(g.EnemyPosition, (Vector3{4, 0.5f, 4}));
    // The flag is already set, so a further offer changes nothing, even though the counter would
    // still allow it.
    g.SetEnemyPosition({5, 0.5f, 5}, 10);
    EXPECT_EQ(g.EnemyPosition, (Vector3{4, 0.5f, 4})) << "chosen once";
}

TEST_F(GridLayout, TooManyRunnersForTheFloorStillLaysOutWithSpacingOne) {
    // 64 cells for 200 runners give a share of 0. The spacing is held at 1, and the counter still
    // has to pass all 64 cells.
    GridManager& g = LayOut(10, 10, 200, 3);
    EXPECT_EQ(g.safezoneGap, 1);
    EXPECT_EQ(g.tileCounter, 64);
}

TEST_F(GridLayout, TheLayoutReturnsWhatItLaid) {
    for (unsigned seed : {3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Random::InitState(seed);
        GameManager::Instance().Score = 0;
        GridManager& g = MakeGrid();
        // The leading colons are needed: without them the name would mean the test fixture above
        // and not the layout's result.
        const ::GridLayout laid = g.LayOut({{13, 11}, 5});
        ASSERT_TRUE(laid.ok()) << laid.error;
        // The figures are counted again from the objects in the world, so the result is checked
        // against what was really laid and not only against the manager's own fields.
        Survey s = Read(g);
        EXPECT_EQ(g.gridSize, (engine::Vector2{13, 11}));
        EXPECT_EQ(g.PlayerCount, 5);
        EXPECT_EQ(laid.safezoneGap, g.safezoneGap);
        EXPECT_EQ(laid.floorTiles, g.LevelTiles);
        EXPECT_EQ(laid.floorTiles, s.kinds["Tile"]);
        EXPECT_EQ(laid.safezones, static_cast<int>(g.safezones.size()));
        EXPECT_EQ(laid.holes, s.kinds["Hole"]);
        EXPECT_EQ(laid.walls, s.kinds["wall"]);
        EXPECT_EQ(laid.corners, 4);
        EXPECT_EQ(laid.gates, 12);
        // 13 by 11 leaves 11 by 9 cells inside, 99 in all, each of them a tile, a safe zone or a
        // hole.
        EXPECT_EQ(laid.floorTiles + laid.safezones + laid.holes, 11 * 9);
        world().Destroy(&g.gameObject());
        world().FlushDestroyed();
    }
}

TEST_F(GridLayout, SizesTheLayoutCannotHoldAreRefusedAndNothingIsLaid) {
    // Covers sizes that are too small, negative, not whole, too large, not a number or infinite,
    // on either axis. At width 7 the leftmost column would be -3, where a pinwheel also puts a
    // gate, so gate and corner would claim the same cell.
    const engine::Vector2 refused[] = {
        {1, 10}, {10, 1}, {0, 0},    {-10, 10},  {10.5f, 10},         {10, 12.25f},
        {7, 10}, {10, 7}, {101, 10}, {10, 1e9f}, {std::nanf(""), 10}, {10, std::numeric_limits<float>::infinity()}};
    for (const engine::Vector2 size : refused) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        GameManager::Instance().Score = 0;
        GridManager& g = MakeGrid();
        // Created anew in each round and after the grid, so the single line it may hold comes from
        // this layout.
        testsupport::LogCapture log;
        const ::GridLayout laid = g.LayOut({size, 3});
        EXPECT_FALSE(laid.ok());
        EXPECT_NE(laid.error.find("cannot be laid out"), std::string::npos) << laid.error;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.lines[0].text, laid.error);
        // The refusal has to come before the first piece is made and before any counter or the
        // score moves, so nothing needs to be undone.
        EXPECT_TRUE(g.gameObject().children().empty());
        EXPECT_EQ(g.tileCounter, 0);
        EXPECT_EQ(g.LevelTiles, 0);
        EXPECT_EQ(GameManager::Instance().Score, 0);
        world().Destroy(&g.gameObject());
        world().FlushDestroyed();
    }
}

TEST_F(GridLayout, TheSmallestArenaStillHasFourCornersAndTwelveGatesInBothPinwheels) {
    std::set<int> firstSides;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameManager::Instance().Score = 0;
        GridManager& g = LayOut(GridLayoutDef::kMinCells, GridLayoutDef::kMinCells, 2, seed);
        Survey s = Read(g);
        EXPECT_EQ(s.kinds["corner"], 4);
        EXPECT_EQ(s.kinds["Gate"], 12);
        EXPECT_EQ(s.duplicates, 0);
        // Twelve seeds are laid so that both sides turn up; the set keeps each side once, and two
        // entries mean that both pinwheels passed the counts above.
        firstSides.insert(g.gateSide);  // the last quadrant's side tells the pinwheel
        world().Destroy(&g.gameObject());
        world().FlushDestroyed();
    }
    EXPECT_EQ(firstSides.size(), 2u) << "both pinwheels were laid";
}

}  // namespace
