/*
 * Ties the names of the rigid body and the two collider shapes to their C++ types in the
 * ComponentTypes registry.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentTypes::Register<Rigidbody>("Rigidbody");
    ComponentTypes::Register<BoxCollider>("BoxCollider");
    ComponentTypes::Register<CircleCollider>("CircleCollider");
}

}  // namespace engine
