#pragma once

#include "platform/physics/Collider.h"

namespace engine {

/// A box seen from above (size.x by size.z), size.y high.
class BoxCollider : public Collider {
public:
    /// ["size": [x, y, z]] Full extent in the object's local space before scaling; y is the
    /// height. [Limit: > 0] Default (1, 1, 1).
    ShapeValue<Vector3> size = Vector3::One();

    /// Template keys "size", "center", "isTrigger"; a bad size is logged and the current one kept.
    void Configure(const Json& j);

protected:
    float LocalHeight() const override;
    Vector3 AuthoredSize() const override { return size.value(); }
    b2Vec2 HalfExtents(Vector3 absScale) const override;
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) const override;
    void Reshape(b2Fixture& fixture, const ShapeFrame& frame) const override;
};

}  // namespace engine
