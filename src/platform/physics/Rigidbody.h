#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PlanePose.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

enum class RigidbodyType {
    Dynamic,    ///< moved by its velocity and pushed by contacts; reports contacts with anything
    Kinematic,  ///< moved by its velocity only; reports contacts with dynamic bodies only
    Static,     ///< never moves by itself; reports contacts with dynamic bodies only
};

/// A body in the physics plane for the colliders on its object and its children.
///
/// After each physics step the world writes a moving body's pose back to its object: world x, z
/// and heading (yaw); y is never touched. Before each step, if anything else moved the object
/// since then (a navigation agent, a teleport), the body is put at the object's pose, keeping
/// its velocity; that is how characters moved by their agents (velocity 0) still touch things.
/// Bodies never sleep, so a still character keeps reporting contacts with things that move
/// into it.
///
/// Authored values may be changed at run time; they take effect at the next physics step.
/// Disabling the component removes the body (its colliders become static ones, or attach to
/// the next Rigidbody up the hierarchy) and forgets its velocity.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    /// Copies the authored values only, never the physics state.
    Rigidbody(const Rigidbody& other);

    /// ["bodyType": "dynamic" | "kinematic" | "static"]. Default dynamic.
    RigidbodyType bodyType = RigidbodyType::Dynamic;
    /// ["mass"] Mass of the whole body in kg, whatever its shapes. [Limit: > 0] Default 1.
    float mass = 1.0f;
    /// ["linearDamping"] Slows the velocity by this fraction per second. [Limit: >= 0] Default 0.
    float linearDamping = 0.0f;
    /// ["fixedRotation"] Contacts do not turn the body. Default true.
    bool fixedRotation = true;

    /// Velocity in world units per second; y is always 0.
    Vector3 velocity() const;
    /// Sets the velocity from x and z (y is ignored). Static bodies keep still.
    void SetVelocity(Vector3 v);
    /// Position of the body in the plane: (world x, world z).
    Vector2 position() const;
    bool isKinematic() const { return bodyType == RigidbodyType::Kinematic; }
    /// True makes the body kinematic, false dynamic.
    void SetKinematic(bool kinematic) { bodyType = kinematic ? RigidbodyType::Kinematic : RigidbodyType::Dynamic; }

    /// Template keys as above; a bad value is logged and the current one kept.
    void Configure(const Json& j);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnMarkedDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    /// The object's pose now; notes the transform revision it was read at.
    PlanePose ObjectPose();
    void CreateBody(PhysicsWorld& physics);
    void DestroyBody(PhysicsWorld& physics);
    /// Applies changed settings and follows external moves of the object.
    void Sync(PhysicsWorld& physics);
    void ApplySettings();
    void ApplyMass();
    /// Drops a collider that left this body.
    void Forget(Collider& c);
    /// Writes a moved body's pose to its object.
    void WriteBack();

    // Physics state; never copied.
    std::size_t index_ = SIZE_MAX;  ///< position in the physics world's list
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;  ///< attached colliders
    Vector3 velocity_;                  ///< while there is no body
    PlanePose objectSeen_;              ///< the object's pose when physics last set or wrote it
    PlanePose bodySeen_;                ///< the body's pose then
    std::uint64_t revisionSeen_ = UINT64_MAX;  ///< the object's transform revision at objectSeen_
    PlaneHeading heading_;
    bool massDirty_ = true;
    float massApplied_ = 0;
};

}  // namespace engine
