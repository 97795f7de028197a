#pragma once

namespace engine {

/// The walkable top face of a NavMeshSource in world space: an axis-aligned rectangle in the
/// ground plane at height `top`.
struct WalkableBox {
    float minX = 0, maxX = 0;
    float minZ = 0, maxZ = 0;
    float top = 0;
};

}  // namespace engine
