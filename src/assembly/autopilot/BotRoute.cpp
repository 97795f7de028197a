#include "assembly/autopilot/BotRoute.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>

#include "assembly/autopilot/BotSituation.h"
#include "game/GridManager.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationWorld.h"

using engine::Vector3;

namespace {

/// A corner counts as reached this close (world units): about a step of the character at top speed.
constexpr float kCornerReach = 0.25f;
/// Closer than this to a straight line's end, the bot stands (a safe zone's middle).
constexpr float kStandReach = 0.1f;
/// How far off the mesh the bot looks for it (a safe zone's middle is about a cell from its edge).
constexpr float kOffMeshReach = 3.0f;
/// Distance the bot keeps between its path and a hole's edge: its trigger's reach and a margin.
constexpr float kHoleClearance = 0.5f;
/// Targets this close (world units) are walked to in a straight line when no hole is near it.
constexpr float kStraightReach = 2.5f;
/// Spacing of the points a straight line is checked at.
constexpr float kLineSample = 0.1f;

/// The point of the axis-aligned box (`centre`, half sizes `half` in x and z) nearest (x, z).
engine::Vector2 ClosestOnBox(Vector3 centre, engine::Vector2 half, float x, float z) {
    return {std::clamp(x, centre.x - half.x, centre.x + half.x), std::clamp(z, centre.z - half.y, centre.z + half.y)};
}

}  // namespace

BotRoute::BotRoute(const GridManager& arena) : holeHalf_{arena.holeB.x * 0.5f, arena.holeB.z * 0.5f} {
    for (const engine::GameObject* piece : arena.gameObject().children())
        if (piece && piece->CompareTag("Hole")) holes_.push_back(piece->position());
}

bool BotRoute::Plan(const Request& request, const GridManager& arena, const engine::NavigationWorld* nav,
                    std::vector<Vector3>& path) const {
    if (request.kind == Kind::Keep) return true;
    path.clear();
    const Vector3 from = request.from, target = request.target;
    switch (request.kind) {
        case Kind::Keep:
        case Kind::Stand: return true;
        case Kind::Straight:
            if (FlatDistance(from, target) < kStandReach) return true;
            path = {from, target};
            KeepClearOfHoles(path);
            return true;
        case Kind::FloorAway: return ByFloor(request, arena, request.keepAway, path);
        case Kind::Mesh:
        case Kind::Floor: break;
    }
    // Close by with nothing to fall into on the way, straight there: the mesh may send it the
    // long way round the safe zone it stands in, cut out of the mesh while it is in it.
    if (FlatDistance(from, target) < kStraightReach && ClearOfHoles(from, target)) {
        path = {from, target};
        return true;
    }
    if (!nav) return false;
    // The player's Neighbor crosses every floor cell, taken safe zones too, while the mesh has
    // those cut out, and its own place: a plan from the middle of that hole starts on its edge,
    // perhaps on the far side, and a narrow way it blocks itself looks closed. It goes by the
    // floor, in straight lines where no hole is near.
    if (request.kind == Kind::Floor && ByFloor(request, arena, 0, path)) {
        Straighten(path);
        return true;
    }
    // In a safe zone of its own the runner stands in a hole it cut into the mesh, and a plan
    // from there disagrees with one from just outside: go by the floor until it is out.
    if (request.hidden && ByFloor(request, arena, 0, path)) return true;
    return ByMesh(request, arena, *nav, path);
}

bool BotRoute::ByMesh(const Request& request, const GridManager& arena, const engine::NavigationWorld& nav,
                      std::vector<Vector3>& path) const {
    const Vector3 from = request.from, target = request.target;
    if (!nav.FindPath(from, target, path)) {
        // Standing off the mesh (in a safe zone, which is cut out of it while occupied): walk
        // to the nearest walkable point first.
        const std::optional<Vector3> onMesh = nav.SamplePosition(from, kOffMeshReach);
        if (!onMesh || !nav.FindPath(*onMesh, target, path))
            // Cut off on the mesh (taken safe zones and their edges are cut out of it) but not
            // on the floor, which the player's character crosses freely.
            return ByFloor(request, arena, 0, path);
        path.insert(path.begin(), from);
    }
    // The mesh ends short of a target off it (a safe zone's middle, an exit): walk the rest.
    if (FlatDistance(path.back(), target) > kCornerReach) path.push_back(target);
    KeepClearOfHoles(path);
    return true;
}

bool BotRoute::ByFloor(const Request& request, const GridManager& arena, float keepAway,
                       std::vector<Vector3>& path) const {
    // Breadth-first over the floor's cells (tiles and safe zones, never holes), moving between
    // side neighbours only, so every leg stays on floor.
    path.clear();
    const Vector3 from = request.from, target = request.target, threat = request.threat;
    const float cell = std::max(0.01f, std::max(arena.cellSize.x, arena.cellSize.y));
    using Cell = std::pair<int, int>;
    auto cellOf = [cell](Vector3 p) {
        return Cell{static_cast<int>(std::lround(p.x / cell)), static_cast<int>(std::lround(p.z / cell))};
    };
    std::map<Cell, Cell> cameFrom;  // floor cells; an unvisited one maps to {INT_MIN, INT_MIN}
    for (const TileBehavior* t : arena.Tiles)
        if (t) cameFrom.emplace(cellOf(t->gameObject().position()), Cell{INT_MIN, INT_MIN});
    for (const engine::GameObject* z : arena.safezones)
        if (z) cameFrom.emplace(cellOf(z->position()), Cell{INT_MIN, INT_MIN});
    // Sunk gates are floor too: the way out.
    if (request.gatesOpen)
        for (const engine::GameObject* gate : arena.Door)
            if (gate) cameFrom.emplace(cellOf(gate->position()), Cell{INT_MIN, INT_MIN});
    const Cell start = cellOf(from);
    if (keepAway > 0)
        std::erase_if(cameFrom, [&](const auto& entry) {
            const Cell& c = entry.first;
            return c != start && std::hypot(c.first * cell - threat.x, c.second * cell - threat.z) < keepAway;
        });
    // A goal off the floor (an exit) is reached from the floor cell nearest it.
    Cell goal = cellOf(target);
    if (!cameFrom.count(goal)) {
        float best = std::numeric_limits<float>::infinity();
        for (const auto& [c, unused] : cameFrom) {
            const float d = std::hypot(c.first * cell - target.x, c.second * cell - target.z);
            if (d < best) best = d, goal = c;
        }
    }
    if (!cameFrom.count(start) || !cameFrom.count(goal)) return false;
    std::deque<Cell> open{start};
    cameFrom[start] = start;
    while (!open.empty() && open.front() != goal) {
        const Cell c = open.front();
        open.pop_front();
        for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const auto next = cameFrom.find({c.first + d.first, c.second + d.second});
            if (next == cameFrom.end() || next->second.first != INT_MIN) continue;
            next->second = c;
            open.push_back(next->first);
        }
    }
    if (open.empty()) return false;
    for (Cell c = goal; c != start; c = cameFrom[c]) path.push_back({c.first * cell, from.y, c.second * cell});
    path.push_back(from);
    std::reverse(path.begin(), path.end());
    if (goal == cellOf(target)) path.back() = target;
    else path.push_back(target);
    return true;
}

void BotRoute::Straighten(std::vector<Vector3>& path) const {
    // Inside the walls only holes stand in the way: from each kept point, on to the farthest
    // point of the route that a hole-free straight line reaches.
    std::vector<Vector3> straight{path.front()};
    for (std::size_t i = 1; i < path.size(); ++i)
        if (i + 1 == path.size() || !ClearOfHoles(straight.back(), path[i + 1])) straight.push_back(path[i]);
    path = std::move(straight);
}

bool BotRoute::ClearOfHoles(Vector3 from, Vector3 to) const {
    const float length = FlatDistance(from, to);
    const int samples = std::max(1, static_cast<int>(length / kLineSample));
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const float x = from.x + (to.x - from.x) * t, z = from.z + (to.z - from.z) * t;
        for (const Vector3& hole : holes_) {
            const engine::Vector2 c = ClosestOnBox(hole, holeHalf_, x, z);
            if (std::hypot(x - c.x, z - c.y) < kHoleClearance) return false;
        }
    }
    return true;
}

void BotRoute::KeepClearOfHoles(std::vector<Vector3>& path) const {
    // The mesh keeps the agent's radius from a hole, but the runner's trigger reaches a little
    // farther and a touch is a fall: move the turning points a little farther out.
    for (std::size_t i = 1; i < path.size(); ++i) {
        Vector3& corner = path[i];
        for (const Vector3& hole : holes_) {
            const engine::Vector2 c = ClosestOnBox(hole, holeHalf_, corner.x, corner.z);
            const float d = std::hypot(corner.x - c.x, corner.z - c.y);
            if (d <= 0 || d >= kHoleClearance) continue;
            corner.x = c.x + (corner.x - c.x) * (kHoleClearance / d);
            corner.z = c.y + (corner.z - c.y) * (kHoleClearance / d);
        }
    }
}
