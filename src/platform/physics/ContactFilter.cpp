/*
 * Answers Box2D's question whether two fixtures may touch, using only values cached in the
 * colliders' bindings.
 */
#include "platform/physics/ContactFilter.h"

#include <box2d/b2_fixture.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"

namespace engine {

bool ContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const auto* ca = reinterpret_cast<const Collider*>(a->GetUserData().pointer);
    const auto* cb = reinterpret_cast<const Collider*>(b->GetUserData().pointer);
    if (!ca || !cb) return false;
    const auto& ba = ca->binding_;
    const auto& bb = cb->binding_;
    if (!layers_->Collides(ba.layer, bb.layer)) return false;
    // Spans 0 to 2 and 2 to 3 fail here, because 2 < 2 is false.
    return ba.bottom < bb.top && bb.bottom < ba.top;
}

}  // namespace engine
