/*
 * Flattens an authored box to a Box2D polygon for the Collider base, which measures and places it:
 * x and z give the half extents, while y only feeds the vertical span.
 */
#include "platform/physics/BoxCollider.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {

void BoxCollider::Configure(const Json& j) {
    ConfigureCollider(j);
    Vector3 s = size;
    AuthoredValues::Read(j, "size", s, {0.001, 1000});
    size = s;
}

float BoxCollider::LocalHeight() const { return std::abs(size->y); }

b2Vec2 BoxCollider::HalfExtents(Vector3 absScale) const {
    // A negative size counts as its absolute value: size.x -2 at scale 3 gives 3, and size.x 0
    // gives kMinExtent.
    return {std::max(kMinExtent, std::abs(size->x) * absScale.x * 0.5f),
            std::max(kMinExtent, std::abs(size->z) * absScale.z * 0.5f)};
}

b2Fixture* BoxCollider::CreateFixture(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) const {
    b2PolygonShape shape;
    shape.SetAsBox(frame.halfExtents.x, frame.halfExtents.y, frame.center, frame.angle);
    // Box2D clones the shape inside CreateFixture, so this local one may go out of scope.
    def.shape = &shape;
    return body.CreateFixture(&def);
}

void BoxCollider::Reshape(b2Fixture& fixture, const ShapeFrame& frame) const {
    auto* shape = static_cast<b2PolygonShape*>(fixture.GetShape());
    shape->SetAsBox(frame.halfExtents.x, frame.halfExtents.y, frame.center, frame.angle);
}

}  // namespace engine
