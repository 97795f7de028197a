/*
 * Reduces an upright cylinder to a Box2D circle: the scaled radius travels in halfExtents, where
 * creating and reshaping read x, and the height only enters the vertical span.
 */
#include "platform/physics/CircleCollider.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {

void CircleCollider::Configure(const Json& j) {
    ConfigureCollider(j);
    float r = radius, h = height;
    AuthoredValues::Read(j, "radius", r, {0.001, 100});
    AuthoredValues::Read(j, "height", h, {0, 100});
    radius = r;
    height = h;
}

float CircleCollider::LocalHeight() const { return std::abs(height.value()); }

b2Vec2 CircleCollider::HalfExtents(Vector3 absScale) const {
    // A circle cannot stretch into an ellipse, so the larger scale wins: radius 0.5 at scales x 2
    // and z 3 gives 1.5.
    const float r = std::max(kMinExtent, std::abs(radius.value()) * std::max(absScale.x, absScale.z));
    return {r, r};
}

b2Fixture* CircleCollider::CreateFixture(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) const {
    b2CircleShape shape;
    // The frame's angle is not needed, since a circle looks the same at every turn.
    shape.m_p = frame.center;
    shape.m_radius = frame.halfExtents.x;
    def.shape = &shape;
    return body.CreateFixture(&def);
}

void CircleCollider::Reshape(b2Fixture& fixture, const ShapeFrame& frame) const {
    auto* shape = static_cast<b2CircleShape*>(fixture.GetShape());
    // Box2D's broad phase does not notice this edit; Collider::Sync sets the body's transform
    // afterwards to refresh it.
    shape->m_p = frame.center;
    shape->m_radius = frame.halfExtents.x;
}

}  // namespace engine
