#pragma once

#include <box2d/b2_world.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/WorldService.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/ContactFilter.h"

namespace engine {

class Collider;
class PhysicsLayers;
class Rigidbody;
class World;

/// The world's physics in the ground plane: a Box2D world without gravity in which world x is
/// Box2D x and world z is Box2D y; y stays a visual height (see Collider for vertical spans).
/// Created on first use by the Rigidbody and Collider components; game code reaches it with
/// `world.Service<PhysicsWorld>()` and the layer matrix with `world.Service<PhysicsLayers>()`.
///
/// Each fixed step (after the components' FixedUpdate) runs these phases:
///   1. drop the bodies of components destroyed since the last step (destroyed colliders go
///      after phase 3);
///   2. bodies follow their objects where something else moved them, and pick up changed settings;
///   3. fixtures follow their colliders: attach, move static ones, reshape, re-filter after a
///      change of layer, vertical span or layer matrix;
///   4. Box2D steps; contact begin / end are only buffered;
///   5. moving bodies are written back to their objects (x, z, yaw);
///   6. the buffered contacts become the components' trigger enter / leave and collision enter
///      (ContactDispatcher), then the removals the handlers caused are delivered the same way.
/// Box2D only reports a contact when at least one body is dynamic.
///
/// Nothing is found by walking every collider: a collider joins the list of changed ones when
/// it is added, when its object's transform or layer changes (it watches its object), when its
/// body comes or goes, or when one of its authored values differs from what the last sync saw;
/// components destroyed join the list of dead ones the moment Destroy is called. Both lists are
/// worked through in the order of the world's collider list, so the simulation sees the same
/// calls in the same order as a walk over every collider would make.
class PhysicsWorld : public WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::Physics;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;

    /// Box2D solver iterations per step.
    int velocityIterations = 8;
    int positionIterations = 3;

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t rigidbodyCount() const { return rigidbodies_.size(); }
    /// Box2D's step profile (box2d().GetProfile()) is kept only while this is on, for every
    /// world of the program; off by default, so a step never reads the clock.
    static void SetProfiling(bool enabled);
    /// The Box2D world, for diagnostics; its bodies and fixtures belong to the components.
    const b2World& box2d() const { return box2d_; }
    /// The same, for benchmarks that step the bare library as a floor to measure against.
    b2World& box2d() { return box2d_; }
    const ContactDispatcher& contacts() const { return dispatcher_; }
    /// Colliders that had work in the last step's sync (for tests and benchmarks).
    std::size_t lastSyncCount() const { return lastSyncCount_; }

    /// Watches each step just before and after Box2D steps (benchmarks record the bodies'
    /// inputs and time the library); none by default.
    class StepObserver {
    public:
        virtual ~StepObserver() = default;
        virtual void BeforeBox2dStep(b2World& /*world*/, float /*dt*/) {}
        virtual void AfterBox2dStep(b2World& /*world*/) {}
    };
    void SetStepObserver(StepObserver* observer) { observer_ = observer; }

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    /// Marks the enabled colliders under `root` (itself included) to look for their body again.
    void ReattachBelow(GameObject& root);
    /// A collider to sync at the next step; a no-op for one not added or already listed.
    void MarkChanged(Collider& c);
    void NoteDestroyed(Collider& c);
    void NoteDestroyed(Rigidbody& rb);
    void RemoveDestroyed();
    void RemoveDestroyedBodies();
    void RemoveDestroyedColliders();
    /// Lists the colliders whose authored values changed since their last sync.
    void FindAuthoredChanges();
    void SyncAll();
    /// Delivers the buffered contacts, and the leaves of what the handlers removed, until none
    /// is left. Safe to call from a component's OnDestroy: a no-op inside a delivery.
    void DeliverContacts();
    b2World& simulation() { return box2d_; }

    PhysicsLayers& layers_;
    b2World box2d_{b2Vec2(0, 0)};
    ContactFilter filter_;
    ContactDispatcher dispatcher_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<Collider*> changed_;
    std::vector<Collider*> syncing_;  ///< the colliders the running sync works through
    std::vector<Collider*> deadColliders_;
    std::vector<Rigidbody*> deadBodies_;
    std::size_t lastSyncCount_ = 0;
    std::uint64_t shapeWritesSeen_ = 0;
    StepObserver* observer_ = nullptr;
    std::uint64_t nextColliderId_ = 1;
    unsigned layersRevision_ = 0;
    bool delivering_ = false;
};

}  // namespace engine
