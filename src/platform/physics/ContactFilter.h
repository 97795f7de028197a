#pragma once

#include <box2d/b2_world_callbacks.h>

namespace engine {

class PhysicsLayers;

/// Decides whether two fixtures may touch: their colliders' layers must collide in the layer
/// matrix and their vertical spans must overlap (spans that only meet at an edge do not).
/// Reads the values the colliders cached at the start of the step; runs inside Box2D, so it
/// never calls game code.
class ContactFilter : public b2ContactFilter {
public:
    explicit ContactFilter(const PhysicsLayers& layers) : layers_(&layers) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    const PhysicsLayers* layers_;
};

}  // namespace engine
