#include "platform/physics/PhysicsWorld.h"

#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {
/// Swap-and-pop removal from a list whose entries know their own position.
template <class T, class IndexOf>
void Unlist(std::vector<T*>& list, T& item, IndexOf indexOf) {
    std::size_t& index = indexOf(item);
    T* last = list.back();
    list[index] = last;
    indexOf(*last) = index;
    list.pop_back();
    index = SIZE_MAX;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : layers_(world.Service<PhysicsLayers>()), filter_(layers_) {
    box2d_.SetContactListener(&dispatcher_);
    box2d_.SetContactFilter(&filter_);
    box2d_.SetAllowSleeping(false);
    layersRevision_ = layers_.revision();
}

PhysicsWorld::~PhysicsWorld() {
    // The world removes every object before its services; anything left only loses its links.
    for (Collider* c : colliders_) c->binding_ = {};
    for (Rigidbody* rb : rigidbodies_) {
        rb->body_ = nullptr;
        rb->colliders_.clear();
        rb->index_ = SIZE_MAX;
    }
    box2d_.SetContactListener(nullptr);
}

void PhysicsWorld::Add(Collider& c) {
    if (c.binding_.index != SIZE_MAX) return;
    c.binding_.index = colliders_.size();
    c.binding_.id = nextColliderId_++;
    c.binding_.needsAttach = true;
    colliders_.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.binding_.index == SIZE_MAX) return;
    assert(!box2d_.IsLocked() && "colliders are never removed while Box2D steps");
    c.Detach(*this);
    Unlist(colliders_, c, [](Collider& x) -> std::size_t& { return x.binding_.index; });
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.index_ != SIZE_MAX) return;
    rb.index_ = rigidbodies_.size();
    rigidbodies_.push_back(&rb);
    ReattachBelow(rb.gameObject());
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (rb.index_ == SIZE_MAX) return;
    assert(!box2d_.IsLocked() && "bodies are never removed while Box2D steps");
    rb.DestroyBody(*this);
    Unlist(rigidbodies_, rb, [](Rigidbody& x) -> std::size_t& { return x.index_; });
}

void PhysicsWorld::ReattachBelow(GameObject& root) {
    for (const auto& component : root.components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->binding_.index != SIZE_MAX)
            c->binding_.needsAttach = true;
    for (GameObject* child : root.children()) ReattachBelow(*child);
}

void PhysicsWorld::RemoveDestroyed() {
    // Destroy() takes effect at the end of the frame, but a destroyed collider must not touch
    // anything in the steps and handlers before that.
    RemoveDestroyedBodies();
    std::vector<Collider*> dead;
    for (Collider* c : colliders_)
        if (!c->IsAlive()) dead.push_back(c);
    for (Collider* c : dead) Remove(*c);
}

void PhysicsWorld::RemoveDestroyedBodies() {
    std::vector<Rigidbody*> dead;
    for (Rigidbody* rb : rigidbodies_)
        if (!rb->IsAlive()) dead.push_back(rb);
    for (Rigidbody* rb : dead) Remove(*rb);
}

void PhysicsWorld::SyncAll() {
    for (Rigidbody* rb : rigidbodies_) rb->Sync(*this);
    const bool refilterAll = layers_.revision() != layersRevision_;
    layersRevision_ = layers_.revision();
    // Destroyed colliders are picked out in the same pass (one walk over every collider).
    std::vector<Collider*> dead;
    for (Collider* c : colliders_) {
        if (c->IsAlive()) c->Sync(*this, refilterAll);
        else dead.push_back(c);
    }
    for (Collider* c : dead) Remove(*c);
    for (Rigidbody* rb : rigidbodies_)
        if (rb->massDirty_) rb->ApplyMass();
}

void PhysicsWorld::FixedStep(float dt) {
    // 1. Bodies destroyed since the last step leave the simulation (colliders: in phase 3).
    RemoveDestroyedBodies();
    // 2, 3. Bodies and fixtures follow their objects and settings.
    SyncAll();
    // 4. The step itself; contacts are only buffered.
    box2d_.Step(dt, velocityIterations, positionIterations);
    // 5. Moving bodies carry their objects.
    for (Rigidbody* rb : rigidbodies_) rb->WriteBack();
    // 6. Contact handlers.
    DeliverContacts();
}

void PhysicsWorld::DeliverContacts() {
    if (delivering_) return;
    delivering_ = true;
    while (dispatcher_.HasQueued()) {
        dispatcher_.DeliverQueued();
        RemoveDestroyed();  // what the handlers destroyed ends its contacts now, while it exists
    }
    delivering_ = false;
}

}  // namespace engine
