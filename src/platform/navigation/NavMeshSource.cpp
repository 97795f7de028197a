/*
 * Reads a source's authored box and reduces it, placed by its object's transform, to the level
 * rectangle that a bake takes.
 */
#include "platform/navigation/NavMeshSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {

WalkableBox NavMeshSource::WorldBox() const {
    WalkableBox b;
    bool first = true;
    // Bits 0, 1 and 2 of the number choose the side in x, y and z: corner 5 is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local = center + Vector3{(corner & 1 ? 0.5f : -0.5f) * size.x,
                                               (corner & 2 ? 0.5f : -0.5f) * size.y,
                                               (corner & 4 ? 0.5f : -0.5f) * size.z};
        const Vector3 w = gameObject().TransformPoint(local);
        if (first) {
            // Starting from a real corner keeps the zero defaults from stretching the bounds.
            b = {w.x, w.x, w.z, w.z, w.y};
            first = false;
            continue;
        }
        b.minX = std::min(b.minX, w.x), b.maxX = std::max(b.maxX, w.x);
        b.minZ = std::min(b.minZ, w.z), b.maxZ = std::max(b.maxZ, w.z);
        // A tilted box counts as level at its highest corner.
        b.top = std::max(b.top, w.y);
    }
    return b;
}

void NavMeshSource::Configure(const Json& j) {
    // Metres; bounded so that the bake's grid of an arena stays within whole-number range.
    AuthoredValues::Read(j, "center", center, {-1000, 1000});
    AuthoredValues::Read(j, "size", size, {0.001, 100});
}

}  // namespace engine
