#include "platform/physics/ContactDispatcher.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
bool HasTrigger(b2Contact* c) { return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(); }
}  // namespace

void ContactDispatcher::BeginContact(b2Contact* contact) {
    Record(HasTrigger(contact) ? Kind::TriggerEnter : Kind::CollisionEnter, contact);
}

void ContactDispatcher::EndContact(b2Contact* contact) {
    // Solid contacts have no leave handler.
    if (HasTrigger(contact)) Record(Kind::TriggerExit, contact);
}

void ContactDispatcher::Record(Kind kind, b2Contact* contact) {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    queue_.push_back({kind, MakeSide(*a), MakeSide(*b)});
}

ContactDispatcher::Side ContactDispatcher::MakeSide(Collider& c) {
    Side s;
    s.collider = c.weak_from_this();
    s.id = c.binding_.id;
    if (Rigidbody* rb = c.binding_.rigidbody; rb && &rb->gameObject() != &c.gameObject())
        s.bodyObject = rb->gameObject().weak_from_this();
    return s;
}

void ContactDispatcher::DeliverQueued() {
    if (delivering_) return;
    delivering_ = true;
    // Handlers may queue more (a disabled collider ends its contacts); those run in this pass.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        const Event e = queue_[i];
        Deliver(e);
    }
    queue_.clear();
    delivering_ = false;
}

void ContactDispatcher::Deliver(const Event& e) {
    const auto key = std::minmax(e.a.id, e.b.id);
    const std::shared_ptr<Component> ownerA = e.a.collider.lock();
    const std::shared_ptr<Component> ownerB = e.b.collider.lock();
    if (!ownerA || !ownerB) {
        if (e.kind == Kind::TriggerExit) touching_.erase(key);
        return;
    }
    auto& a = static_cast<Collider&>(*ownerA);
    auto& b = static_cast<Collider&>(*ownerB);
    // Both objects stay in memory for the whole event, whatever the handlers destroy.
    const std::shared_ptr<GameObject> keepA = a.gameObject().shared_from_this();
    const std::shared_ptr<GameObject> keepB = b.gameObject().shared_from_this();
    switch (e.kind) {
        case Kind::TriggerExit:
            if (touching_.erase(key) == 0) return;  // its enter was never delivered
            break;
        case Kind::TriggerEnter:
            if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) return;
            touching_.insert(key);
            break;
        case Kind::CollisionEnter:
            if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) return;
            break;
    }
    Notify(e.kind, e.a, a, b);
    Notify(e.kind, e.b, b, a);
}

void ContactDispatcher::Notify(Kind kind, const Side& self, Collider& selfCollider, Collider& other) {
    NotifyObject(kind, selfCollider.gameObject(), other);
    if (const auto body = self.bodyObject.lock()) NotifyObject(kind, *body, other);
}

void ContactDispatcher::NotifyObject(Kind kind, GameObject& object, Collider& other) {
    // Handlers may add or destroy components. Destroying only marks a component (it is freed
    // at the end of the frame, never during a delivery), and the object itself is held by the
    // caller, so plain pointers taken now stay valid for the whole walk.
    const std::size_t first = receivers_.size();
    for (const auto& c : object.components()) receivers_.push_back(c.get());
    const std::size_t last = receivers_.size();
    for (std::size_t i = first; i < last; ++i) {
        Component& c = *receivers_[i];
        if (!c.isActiveAndEnabled()) continue;
        switch (kind) {
            case Kind::TriggerEnter: ComponentCalls::TriggerEnter(c, other); break;
            case Kind::TriggerExit: ComponentCalls::TriggerExit(c, other); break;
            case Kind::CollisionEnter: ComponentCalls::CollisionEnter(c, other); break;
        }
    }
    receivers_.resize(first);
}

}  // namespace engine
