#pragma once

#include <box2d/b2_math.h>

#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PlanePose.h"
#include "platform/physics/ShapeValue.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// Where a collider's shape sits in its body's frame, in Box2D units.
struct ShapeFrame {
    b2Vec2 center{0, 0};       ///< shape centre in the body frame
    float angle = 0;           ///< shape turn in the body frame, radians
    b2Vec2 halfExtents{0, 0};  ///< half width along the shape's x and y; a circle's radius in x
};

/// Base of the shapes that take part in physics (BoxCollider, CircleCollider). Seen from above
/// a collider is a 2D shape in the x–z plane; it also has a vertical span, so it only touches
/// colliders whose spans overlap its own (a gate pole sunk below the floor stops blocking).
///
/// A collider moves with the nearest enabled Rigidbody on its object or a parent (several
/// colliders on one body make a compound shape); without one it is a static body that follows
/// its object when something moves it. Its object's world scale and heading (yaw) apply to the
/// shape; pitch and roll do not. It takes its object's physics layer (GameObject::layer).
///
/// Enabling the collider (or activating its object) adds its fixture before the next physics
/// step; disabling, deactivating or destroying removes it at once, and every trigger pair it was
/// touching then gets its leave after the next step (a destroyed one: before it is freed).
/// Authored values may be changed at run time; they take effect at the next physics step.
class Collider : public Component {
public:
    Collider() = default;
    /// Copies the authored values only, never the physics state.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

    /// ["isTrigger"] A trigger blocks nothing and reports enter and leave. Default false.
    ShapeValue<bool> isTrigger = false;
    /// ["center"] Centre of the shape in the object's local space, before scaling. Default 0.
    ShapeValue<Vector3> center;

    /// The body this collider moves with: the Rigidbody it is attached to, or (before it is
    /// attached) the nearest enabled one on its object or a parent. None for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The world vertical extent now: x is the bottom, y the top (object's world y plus the
    /// scaled centre.y ± height / 2).
    Vector2 verticalSpan() const;

protected:
    /// Smallest half extent or radius a shape is given, so a zero size stays a valid shape.
    static constexpr float kMinExtent = 0.005f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnMarkedDestroyed() override;
    void OnObjectChanged() override;

    /// Reads "isTrigger" and "center"; absent members keep their values.
    void ConfigureCollider(const Json& j);

    /// Vertical extent of the shape in local space, before scaling.
    virtual float LocalHeight() const = 0;
    /// The authored size of the shape (a box's size; a circle's radius and height), compared
    /// each step so a change made at run time is seen.
    virtual Vector3 AuthoredSize() const = 0;
    /// Half extents of the shape in the plane for a world scale `absScale` (all positive).
    virtual b2Vec2 HalfExtents(Vector3 absScale) const = 0;
    /// Creates the fixture on `body` from `def` with this collider's shape placed at `frame`.
    virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) const = 0;
    /// Reshapes the fixture made by CreateFixture in place, so its contacts carry on.
    virtual void Reshape(b2Fixture& fixture, const ShapeFrame& frame) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactDispatcher;
    friend class ContactFilter;

    /// The world pose of the shape this step.
    struct Placement {
        PlanePose pose;  ///< shape centre and heading in the plane
        b2Vec2 halfExtents{0, 0};
        float bottom = 0, top = 0;
    };

    /// Physics state; never copied.
    struct Binding {
        std::size_t index = SIZE_MAX;  ///< position in the physics world's list; SIZE_MAX when not added
        std::uint64_t id = 0;          ///< unique per addition, names contact pairs
        PhysicsWorld* physics = nullptr;  ///< the world it was added to
        b2Fixture* fixture = nullptr;
        b2Body* ownBody = nullptr;       ///< the static body of a collider without a Rigidbody
        Rigidbody* rigidbody = nullptr;  ///< the body owner when attached to one
        bool needsAttach = false;
        bool queued = false;  ///< in the physics world's list of changed colliders
        GameObject* parentSeen = nullptr;
        PlanePose pose;  ///< where the own static body was put
        ShapeFrame frame;
        int layer = 0;
        float bottom = 0, top = 0;
        bool trigger = false;
        // What the last full sync saw; a sync that finds all of it unchanged has nothing to do.
        std::uint64_t revisionSeen = UINT64_MAX;  ///< the object's transform revision
        Vector3 centerSeen;
        Vector3 sizeSeen;
        Quaternion rotationSeen;  ///< the object's rotation when angleSeen was worked out
        float angleSeen = 0;
        b2Rot planeRotation{0.0f};
    };

    Rigidbody* FindRigidbody() const;
    Placement Measure();
    /// True when neither the object's transform nor the authored shape changed since the last sync.
    bool Unchanged(bool refilter) const;
    /// True when the authored values are those the last sync saw (reads this component only).
    bool AuthoredAsSeen() const {
        return isTrigger == binding_.trigger && center.value() == binding_.centerSeen && AuthoredSize() == binding_.sizeSeen;
    }
    /// Adds, moves, reshapes and re-filters the fixture to match the object; `refilter` forces
    /// the re-filtering (the layer matrix changed).
    void Sync(PhysicsWorld& physics, bool refilter);
    void Attach(PhysicsWorld& physics, const Placement& p);
    void Detach(PhysicsWorld& physics);

    Binding binding_;
};

}  // namespace engine
