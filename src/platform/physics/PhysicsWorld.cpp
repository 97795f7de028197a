#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Box2dProfiling.h"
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

template <class T>
void EraseValue(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

/// Puts a list in the order of the world's own list, and drops entries no longer in it.
template <class T, class IndexOf>
void InListOrder(std::vector<T*>& list, IndexOf indexOf) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](T* x) { return indexOf(*x) == SIZE_MAX; }), list.end());
    std::sort(list.begin(), list.end(), [&](T* a, T* b) { return indexOf(*a) < indexOf(*b); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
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

void PhysicsWorld::SetProfiling(bool enabled) { Box2dProfiling::SetEnabled(enabled); }

void PhysicsWorld::Add(Collider& c) {
    if (c.binding_.index != SIZE_MAX) return;
    c.binding_.index = colliders_.size();
    c.binding_.id = nextColliderId_++;
    c.binding_.physics = this;
    c.binding_.needsAttach = true;
    colliders_.push_back(&c);
    c.gameObject().Watch(c);
    MarkChanged(c);
}

void PhysicsWorld::MarkChanged(Collider& c) {
    if (c.binding_.index == SIZE_MAX || c.binding_.queued) return;
    c.binding_.queued = true;
    changed_.push_back(&c);
}

void PhysicsWorld::NoteDestroyed(Collider& c) {
    if (c.binding_.index != SIZE_MAX) deadColliders_.push_back(&c);
}

void PhysicsWorld::NoteDestroyed(Rigidbody& rb) {
    if (rb.index_ != SIZE_MAX) deadBodies_.push_back(&rb);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.binding_.index == SIZE_MAX) return;
    assert(!box2d_.IsLocked() && "colliders are never removed while Box2D steps");
    c.Detach(*this);
    Unlist(colliders_, c, [](Collider& x) -> std::size_t& { return x.binding_.index; });
    if (c.binding_.queued) EraseValue(changed_, &c);
    c.binding_.queued = false;
    c.binding_.physics = nullptr;
    EraseValue(deadColliders_, &c);
    c.gameObject().Unwatch(c);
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
    EraseValue(deadBodies_, &rb);
}

void PhysicsWorld::ReattachBelow(GameObject& root) {
    for (const auto& component : root.components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->binding_.index != SIZE_MAX) {
            c->binding_.needsAttach = true;
            MarkChanged(*c);
        }
    for (GameObject* child : root.children()) ReattachBelow(*child);
}

void PhysicsWorld::RemoveDestroyed() {
    // Destroy() takes effect at the end of the frame, but a destroyed collider must not touch
    // anything in the steps and handlers before that.
    RemoveDestroyedBodies();
    RemoveDestroyedColliders();
}

void PhysicsWorld::RemoveDestroyedBodies() {
    if (deadBodies_.empty()) return;
    std::vector<Rigidbody*> dead = std::move(deadBodies_);
    deadBodies_.clear();
    InListOrder(dead, [](const Rigidbody& rb) { return rb.index_; });
    for (Rigidbody* rb : dead) Remove(*rb);
}

void PhysicsWorld::RemoveDestroyedColliders() {
    if (deadColliders_.empty()) return;
    std::vector<Collider*> dead = std::move(deadColliders_);
    deadColliders_.clear();
    InListOrder(dead, [](const Collider& c) { return c.binding_.index; });
    for (Collider* c : dead) Remove(*c);
}

void PhysicsWorld::FindAuthoredChanges() {
    const std::uint64_t writes = ShapeValueWrites();
    if (writes == shapeWritesSeen_) return;  // nothing was written since the last look
    shapeWritesSeen_ = writes;
    for (Collider* c : colliders_)
        if (!c->binding_.queued && !c->AuthoredAsSeen()) MarkChanged(*c);
}

void PhysicsWorld::SyncAll() {
    for (Rigidbody* rb : rigidbodies_) rb->Sync(*this);
    const bool refilterAll = layers_.revision() != layersRevision_;
    layersRevision_ = layers_.revision();
    // The step's list and the list of changed colliders trade their buffers, so neither is
    // allocated again once both have grown.
    std::vector<Collider*>& work = syncing_;
    work.clear();
    if (refilterAll) {
        work.assign(colliders_.begin(), colliders_.end());
    } else {
        FindAuthoredChanges();
        work.swap(changed_);
        InListOrder(work, [](const Collider& c) { return c.binding_.index; });
    }
    for (Collider* c : changed_) c->binding_.queued = false;
    changed_.clear();
    for (Collider* c : work) c->binding_.queued = false;
    // A collider destroyed since it was listed is removed below instead.
    for (Collider* c : work)
        if (c->IsAlive()) c->Sync(*this, refilterAll);
    lastSyncCount_ = work.size();
    work.clear();
    RemoveDestroyedColliders();
    for (Rigidbody* rb : rigidbodies_)
        if (rb->massDirty_) rb->ApplyMass();
}

void PhysicsWorld::FixedStep(float dt) {
    // 1. Bodies destroyed since the last step leave the simulation (colliders: in phase 3).
    RemoveDestroyedBodies();
    // 2, 3. Bodies and fixtures follow their objects and settings.
    SyncAll();
    // 4. The step itself; contacts are only buffered.
    if (observer_) observer_->BeforeBox2dStep(box2d_, dt);
    box2d_.Step(dt, velocityIterations, positionIterations);
    if (observer_) observer_->AfterBox2dStep(box2d_);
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
