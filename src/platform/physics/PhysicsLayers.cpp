/*
 * Keeps the layer matrix symmetric by writing each change into both rows, so a lookup reads one
 * row whichever way round the pair is given.
 */
#include "platform/physics/PhysicsLayers.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {
bool Valid(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }
}  // namespace

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) {
        Log::Error("PhysicsLayers: layer pair " + std::to_string(a) + ", " + std::to_string(b) +
                   " is outside 0 to 31; the collision matrix is unchanged");
        return;
    }
    // A repeated request leaves the revision alone, so it causes no re-filtering.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    const std::uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        ignored_[a] |= bitB;
        ignored_[b] |= bitA;
    } else {
        ignored_[a] &= ~bitB;
        ignored_[b] &= ~bitA;
    }
    ++revision_;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    // Must come before the shift, which is undefined for a negative count or one of 32.
    if (!Valid(a) || !Valid(b)) return false;
    return (ignored_[a] & (1u << b)) != 0;
}

}  // namespace engine
