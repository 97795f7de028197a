#pragma once

#include <array>
#include <cstdint>

#include "platform/core/WorldService.h"

namespace engine {

class World;

/// The collision matrix of one world's 32 physics layers (GameObject::layer, 0 to 31): which pairs
/// of layers may touch. Every pair touches until told otherwise. The matrix applies to solid
/// colliders and triggers alike, so an ignored pair neither blocks nor reports enter / leave.
///
/// Reached with `world.Service<PhysicsLayers>()`. After a change the physics world re-filters
/// every fixture before its next step: pairs that became ignored end their contacts (a touching
/// trigger pair gets its leave), pairs that may touch again are looked for anew.
class PhysicsLayers : public WorldService {
public:
    static constexpr int kCount = 32;

    explicit PhysicsLayers(World& /*world*/) {}

    /// Makes layers `a` and `b` pass through each other, or touch again with `ignore` = false.
    /// Symmetric; `a` may equal `b`. A layer outside 0 to 31 is logged and ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when the pair was told to pass through; false for a layer outside 0 to 31.
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// True when colliders on these layers may touch (layers are taken as valid).
    bool Collides(int a, int b) const { return (ignored_[a & 31] & (1u << (b & 31))) == 0; }

    /// Counts the changes of the matrix, so the physics world sees that it must re-filter.
    unsigned revision() const { return revision_; }

private:
    std::array<std::uint32_t, kCount> ignored_{};  ///< bit b of row a: a and b pass through
    unsigned revision_ = 0;
};

}  // namespace engine
