#pragma once

#include "platform/physics/Collider.h"

namespace engine {

/// An upright cylinder (or capsule) seen from above: a circle of `radius`, `height` high.
class CircleCollider : public Collider {
public:
    /// ["radius"] Radius before scaling; the larger of the x and z scales applies.
    /// [Limit: > 0] Default 0.5.
    ShapeValue<float> radius = 0.5f;
    /// ["height"] Vertical extent before scaling. [Limit: >= 0] Default 2.
    ShapeValue<float> height = 2.0f;

    /// Template keys "radius", "height", "center", "isTrigger"; a bad value is logged and the
    /// current one kept.
    void Configure(const Json& j);

protected:
    float LocalHeight() const override;
    Vector3 AuthoredSize() const override { return {radius, height, 0}; }
    b2Vec2 HalfExtents(Vector3 absScale) const override;
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) const override;
    void Reshape(b2Fixture& fixture, const ShapeFrame& frame) const override;
};

}  // namespace engine
