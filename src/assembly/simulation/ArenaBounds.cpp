/*
 * Turns a laid-out arena into a rectangle plus widened door-to-escape-point segments, and answers
 * whether a point lies in either. The constructor does all the reading of the arena, and the later
 * test works on the stored numbers alone. Heights are ignored throughout.
 */
#include "assembly/simulation/ArenaBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/GridManager.h"
#include "platform/core/GameObject.h"

using engine::Vector3;

namespace {

/// Ground-plane distance from `p` to the segment a–b.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lengthSquared = dx * dx + dz * dz;
    float t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

}  // namespace

ArenaBounds::ArenaBounds(const GridManager& arena) {
    // Inverted infinities let the first wall set both ends; with no wall found the rectangle stays
    // inverted and takes no point.
    minX_ = minZ_ = std::numeric_limits<float>::infinity();
    maxX_ = maxZ_ = -std::numeric_limits<float>::infinity();
    // The walls' centres bound the arena; half a cell beyond them is still the wall.
    for (const engine::GameObject* child : arena.gameObject().children()) {
        if (!child || child->tag() != "Boundary") continue;
        const Vector3 p = child->position();
        minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
        minZ_ = std::min(minZ_, p.z), maxZ_ = std::max(maxZ_, p.z);
    }
    const float half = std::max(arena.cellSize.x, arena.cellSize.y) * 0.5f;
    minX_ -= half, maxX_ += half, minZ_ -= half, maxZ_ += half;
    // The reach to each side of the door line: cells of 2 by 2 give half 1 and a reach of 2, so a
    // strip 4 wide.
    stripHalfWidth_ = std::max(half * 2, 1.0f);
    for (std::size_t i = 0; i < arena.Door.size() && i < arena.escapePoint.size(); ++i)
        if (const engine::GameObject* door = arena.Door[i]) strips_.push_back({door->position(), arena.escapePoint[i]});
}

bool ArenaBounds::Allows(Vector3 point) const {
    if (point.x >= minX_ && point.x <= maxX_ && point.z >= minZ_ && point.z <= maxZ_) return true;
    return std::any_of(strips_.begin(), strips_.end(),
                       [&](const Strip& s) { return DistanceToSegment(point, s.from, s.to) <= stripHalfWidth_; });
}
