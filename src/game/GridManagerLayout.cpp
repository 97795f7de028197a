// The arena layout of GridManager: walls with four gates, floor tiles, safe zones and holes,
// laid in one step by walking the arena in four quadrants.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"

using engine::Quaternion;
using engine::Vector3;

/// One quadrant of the walk: an outer loop over columns and an inner loop over rows. The values
/// handed to CreateBoundary count from 1 in every quadrant, so the corner test is the same.
struct GridManager::Quadrant {
    int number;
    int colFirst, colLast, colStep;
    int rowFirst, rowLast, rowStep;
    int XVal, YVal;
    int IVal(int c) const { return colStep < 0 ? -c : c + 1; }
    int JVal(int r) const { return rowStep > 0 ? r : 1 - r; }
};

namespace {

// The draws of the layout, each against a uniform value in [0, 1].
constexpr float kFloorChance = 0.97f;   ///< an interior cell drawing at most this is floor, else a pit
constexpr float kRoamChance = 0.9f;     ///< a floor tile drawing above this is a roaming target
constexpr float kFirstPinwheel = 0.5f;  ///< the first quadrant's draw above this starts on the −x edge
// Safe-zone spacing: base (interior cells per runner) minus a draw from these fractions of base.
constexpr float kGapCutMin = 0.25f;
constexpr float kGapCutMax = 0.5f;
// The Neighbor starts a draw from these fractions of one spacing before the next zone slot.
constexpr float kNeighborCutMin = 0.2f;
constexpr float kNeighborCutMax = 0.8f;
/// The Neighbor's start is taken at the latest on one of the last floor cells of the walk.
constexpr int kNeighborLastCells = 3;

/// Cells of the wall ring across the arena: one on each side.
constexpr int kRingCells = 2;
/// Cells of one gate run.
constexpr int kGateCells = 3;
/// Height of a wall piece's origin.
constexpr float kWallHeight = 0.2f;
/// How far outside its gate an escape point lies, in world units (not cells).
constexpr float kEscapeDistance = 1;
/// The exit volume sits at this multiple of the escape point's height.
constexpr float kExitHeightFactor = 2;
/// Turn of a wall or gate that runs along the other axis, and of the corners in the order laid.
constexpr float kQuarterTurn = 90;
constexpr float kCornerYaw[] = {90, 0, 180, 270};
/// A hole's Euler turn about x, y, z: a half turn about z.
constexpr float kHoleTurnX = 180, kHoleTurnY = 180, kHoleTurnZ = 0;

Quaternion Yaw(float degrees) { return Quaternion::Euler(0, degrees, 0); }

}  // namespace

GridManager::Edges GridManager::ArenaEdges() const {
    const int W = static_cast<int>(gridSize.x), H = static_cast<int>(gridSize.y);
    // Columns run from −⌊W/2⌋ to ⌈W/2⌉ − 1, rows from −(⌈H/2⌉ − 1) to ⌊H/2⌋.
    return {-(W / 2), (W + 1) / 2 - 1, H / 2, -((H + 1) / 2 - 1)};
}

bool GridManager::OnGateEdge(const Edges& e, int c, int r) const {
    switch (gateSide) {
        case 0:
        case 1: return c == e.west;
        case 2:
        case 3: return c == e.east;
        case 4:
        case 6: return r == e.north;
        default: return r == e.south;
    }
}

void GridManager::CreateGrid() { LayOut({gridSize, PlayerCount}); }

GridLayout GridManager::LayOut(const GridLayoutDef& def) {
    GridLayout laid;
    laid.error = def.Refusal();
    if (!laid.ok()) {
        engine::Log::Error(laid.error);
        return laid;
    }
    gridSize = def.gridSize;
    PlayerCount = def.playerCount;
    if (PlayerCount < 1) {
        engine::Log::Warning("Arena laid out for " + std::to_string(PlayerCount) + " runners; using 1");
        PlayerCount = 1;
    }
    const float W = gridSize.x, H = gridSize.y;
    const int Wf = static_cast<int>(std::floor(W / 2)), Wc = static_cast<int>(std::ceil(W / 2));
    const int Hf = static_cast<int>(std::floor(H / 2)), Hc = static_cast<int>(std::ceil(H / 2));

    // Safe-zone spacing: above one half and at most three quarters of interior / runners.
    const int interior = static_cast<int>((W - kRingCells) * (H - kRingCells));
    const int base = interior / PlayerCount;
    const int N = engine::Random::Range(static_cast<int>(base * kGapCutMin), static_cast<int>(base * kGapCutMax));
    // More runners than interior cells would give a spacing of 0; one is the closest layout.
    safezoneGap = std::max(1, base - N);
    laid.safezoneGap = safezoneGap;

    const Quadrant quadrants[] = {
        {1, -1, -Wf, -1, 1, Hf, +1, Wf, Hf},
        {2, -1, -Wf, -1, 0, -(Hc - 1), -1, Wf, Hc},
        {3, 0, Wc - 1, +1, 1, Hf, +1, Wc, Hf},
        {4, 0, Wc - 1, +1, 0, -(Hc - 1), -1, Wc, Hc},
    };
    for (const Quadrant& q : quadrants) WalkQuadrant(q, laid);

    // The walkable mesh follows the laid-out floor, safe zones and gate strips.
    world().Service<engine::NavigationWorld>().Bake();
    GameManager::Instance().UpdateScore(LevelTiles);
    return laid;
}

void GridManager::WalkQuadrant(const Quadrant& q, GridLayout& laid) {
    int gateCounter = 0;
    switch (q.number) {
        case 1: gateSide = engine::Random::Value() > kFirstPinwheel ? 0 : 4; break;
        case 2: gateSide = gateSide == 0 ? 5 : 1; break;
        case 3: gateSide = gateSide == 5 ? 6 : 2; break;
        default: gateSide = gateSide == 6 ? 3 : 7; break;
    }
    bool* usedI[] = {&Usedzeroi1, &Usedzeroi2, &Usedzeroi3, &Usedzeroi4};
    bool* usedJ[] = {&Usedzeroj1, &Usedzeroj2, &Usedzeroj3, &Usedzeroj4};
    for (int c = q.colFirst;; c += q.colStep) {
        if (c == 0) *usedI[q.number - 1] = true;
        for (int r = q.rowFirst;; r += q.rowStep) {
            if (r == 0) *usedJ[q.number - 1] = true;
            gateCounter = LayCell(q, c, r, gateCounter, laid);
            if (r == q.rowLast) break;
        }
        if (c == q.colLast) break;
    }
}

int GridManager::LayCell(const Quadrant& q, int c, int r, int gateCounter, GridLayout& laid) {
    const Edges e = ArenaEdges();
    const Vector3 O = Origin();
    const float cx = cellSize.x, cz = cellSize.y;
    const Vector3 ground = O + Vector3{c * cx, 0, r * cz};
    const float v = engine::Random::Value();

    if (c == e.west || c == e.east || r == e.north || r == e.south) {
        if (gateCounter < kGateCells && OnGateEdge(e, c, r)) {
            const int zEdgeRow = (q.number == 1 || q.number == 3) ? e.north : e.south;
            const Vector3 pos = O + Vector3{c * cx, tileB.y * 0.5f + boundaryB.y * 0.5f, r * cz};
            ++laid.gates;
            return CreateDoor(pos, gateCounter, r == zEdgeRow);
        }
        const bool corner = q.IVal(c) == q.XVal && q.JVal(r) == q.YVal;
        ++(corner ? laid.corners : laid.walls);
        CreateBoundary(O + Vector3{c * cx, kWallHeight, r * cz}, q.IVal(c), q.JVal(r), q.XVal, q.YVal);
        return gateCounter;
    }

    const int t0 = tileCounter;
    if (v <= kFloorChance) {
        tileCounter = t0 + 1;
        if ((q.number == 1 && t0 == 0 && PlayerCount == 1) || tileCounter % safezoneGap == 0) {
            ++laid.safezones;
            CreateSafezone(ground);
        } else {
            ++laid.floorTiles;
            CreateTile(ground);
            SetEnemyPosition(O + Vector3{c * cx, O.y + cz * 0.5f, r * cz}, safezoneGap);
        }
        return gateCounter;
    }
    // Pit: a hole, unless it falls on a safe-zone slot that is still needed.
    const bool holeStaysHole = t0 % safezoneGap != 0 ||
                               (q.number == 3 && static_cast<int>(safezones.size()) >= PlayerCount);
    if (holeStaysHole) {
        ++laid.holes;
        CreateHole(ground);
        tileCounter = t0 + 1;
    } else {
        tileCounter = t0 + 1;
        ++laid.safezones;
        CreateSafezone(ground);
    }
    return gateCounter;
}

void GridManager::CreateBoundary(Vector3 pos, int iVal, int jVal, int XVal, int YVal) {
    if (!boundary) return;
    engine::World& w = world();
    if (iVal == XVal && jVal == YVal) {
        engine::GameObject& corner = w.Instantiate(*boundary, pos, Yaw(kCornerYaw[EdgeSpawnCount]), &gameObject());
        corner.SetName("Boundary" + std::to_string(tileCounter));
        if (EdgeSpawnCount < static_cast<int>(std::size(kCornerYaw)) - 1) ++EdgeSpawnCount;  // the last stays
        if (auto* straight = corner.GetChild(0)) straight->SetActive(false);
        if (auto* turn = corner.GetChild(1)) turn->SetActive(true);
        return;
    }
    engine::GameObject& wall = w.Instantiate(*boundary, pos, boundary->nodes().front().rotation, &gameObject());
    wall.SetName("Boundary" + std::to_string(tileCounter));
    BoundryToRotate.push_back(&wall);
    // A wall following another without floor between them runs along a ±x edge.
    if (BoundryToRotate.size() >= 2)
        for (std::size_t i = 1; i < BoundryToRotate.size(); ++i) BoundryToRotate[i]->SetRotation(Yaw(kQuarterTurn));
}

int GridManager::CreateDoor(Vector3 pos, int gateCounter, bool rotate) {
    Vector3 offset;
    const float down = -gateB.y * 0.5f;
    switch (gateSide) {
        case 0:
        case 1: offset = {-kEscapeDistance, down, 0}; break;
        case 2:
        case 3: offset = {kEscapeDistance, down, 0}; break;
        case 4:
        case 6: offset = {0, down, kEscapeDistance}; break;
        default: offset = {0, down, -kEscapeDistance}; break;
    }
    const Vector3 E = pos + offset;
    engine::World& w = world();
    if (exit) w.Instantiate(*exit, {E.x, kExitHeightFactor * E.y, E.z}, Quaternion::Identity(), &gameObject());
    CreateEscapePoint(E);
    escapePoint.push_back(E);
    if (gate) {
        engine::GameObject& door = w.Instantiate(*gate, {pos.x, pos.y - gateB.y, pos.z},
                                                 rotate ? Yaw(kQuarterTurn) : Quaternion::Identity(), &gameObject());
        Door.push_back(&door);
        poles.push_back(door.GetChild(0));
    }
    return gateCounter + 1;
}

void GridManager::CreateTile(Vector3 pos) {
    BoundryToRotate.clear();
    if (!tileSize) return;
    engine::GameObject& tile = world().Instantiate(*tileSize, pos, Quaternion::Identity(), &gameObject());
    Tiles.push_back(tile.GetComponent<TileBehavior>());
    tile.SetName("I" + std::to_string(tileCounter));
    const float u = engine::Random::Value();
    if (u > kRoamChance || LevelTiles == 0) RandomPoints.push_back(&tile);
    LevelTiles += 1;
}

void GridManager::CreateSafezone(Vector3 pos) {
    if (!safezone) return;
    engine::GameObject& zone = world().Instantiate(*safezone, pos, Quaternion::Identity(), &gameObject());
    zone.SetName("Safezone" + std::to_string(tileCounter));
    safezones.push_back(&zone);
    safezoneBeh.push_back(zone.GetComponent<Safezone>());
    tilesAtLastSafezone = Tiles.size();
}

void GridManager::CreateHole(Vector3 pos) {
    if (!hole) return;
    const Quaternion turn = Quaternion::Euler(kHoleTurnX, kHoleTurnY, kHoleTurnZ);
    engine::GameObject& pit = world().Instantiate(*hole, pos, turn, &gameObject());
    pit.SetName("Hole" + std::to_string(tileCounter));
}

void GridManager::SetEnemyPosition(Vector3 pos, int gap) {
    if (static_cast<int>(safezones.size()) == PlayerCount && !neighborSpawned) {
        const int k = engine::Random::Range(static_cast<int>(gap * kNeighborCutMin),
                                            static_cast<int>(gap * kNeighborCutMax));
        if (tileCounter % gap == gap - k) {
            EnemyPosition = pos;
            neighborSpawned = true;
            return;
        }
    }
    if (!neighborSpawned &&
        (gridSize.x - kRingCells) * (gridSize.y - kRingCells) - kNeighborLastCells <= static_cast<float>(tileCounter)) {
        EnemyPosition = pos;
        neighborSpawned = true;
    }
}

void GridManager::CreateEscapePoint(Vector3 point) {
    engine::GameObject& marker = world().CreateObject("EscapePoint", &gameObject());
    marker.SetPosition(point);
}
