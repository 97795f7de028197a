#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Vector3.h"

namespace engine {

/// An axis-aligned rectangle in the ground plane (world x and z).
struct PlaneRect {
    float minX = 0, maxX = 0;
    float minZ = 0, maxZ = 0;

    /// Distance in the plane from `p` to the nearest point of the rectangle; 0 inside.
    float DistanceTo(Vector3 p) const {
        const float dx = std::max({minX - p.x, 0.0f, p.x - maxX});
        const float dz = std::max({minZ - p.z, 0.0f, p.z - maxZ});
        return std::hypot(dx, dz);
    }
};

}  // namespace engine
