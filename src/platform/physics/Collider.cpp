#include "platform/physics/Collider.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {
namespace {
constexpr float kFrameTolerance = 1e-5f;
constexpr float kTwoPi = 6.28318530718f;

bool Near(float a, float b) { return std::abs(a - b) <= kFrameTolerance; }

bool SameFrame(const ShapeFrame& a, const ShapeFrame& b) {
    return Near(a.center.x, b.center.x) && Near(a.center.y, b.center.y) && Near(a.angle, b.angle) &&
           Near(a.halfExtents.x, b.halfExtents.x) && Near(a.halfExtents.y, b.halfExtents.y);
}

/// Placement of a shape in the frame of the body it rides on.
ShapeFrame FrameIn(const b2Body& body, b2Vec2 worldCenter, float worldAngle, b2Vec2 halfExtents) {
    ShapeFrame f;
    f.center = b2MulT(body.GetTransform(), worldCenter);
    f.angle = std::remainder(worldAngle - body.GetAngle(), kTwoPi);
    f.halfExtents = halfExtents;
    return f;
}

Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    if (binding_.fixture || !IsAlive()) return binding_.rigidbody;
    return FindRigidbody();
}

Vector2 Collider::verticalSpan() const {
    if (!IsAlive()) return {binding_.bottom, binding_.top};
    const GameObject& o = gameObject();
    const Vector3 scale = o.lossyScale();
    const float mid = o.position().y + center->y * scale.y;
    const float half = LocalHeight() * std::abs(scale.y) * 0.5f;
    return {mid - half, mid + half};
}

void Collider::ConfigureCollider(const Json& j) {
    bool trigger = isTrigger;
    Vector3 c = center;
    Read(j, "isTrigger", trigger);
    AuthoredValues::Read(j, "center", c, {-1000, 1000});
    isTrigger = trigger;
    center = c;
}

void Collider::OnEnable() { world().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->Remove(*this);
}

void Collider::OnDestroy() {
    // The leaves of the pairs this collider was touching go out while it still exists.
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->DeliverContacts();
}

void Collider::OnMarkedDestroyed() {
    if (binding_.physics) binding_.physics->NoteDestroyed(*this);
}

void Collider::OnObjectChanged() {
    if (binding_.physics) binding_.physics->MarkChanged(*this);
}

Rigidbody* Collider::FindRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Collider::Placement Collider::Measure() {
    const GameObject& o = gameObject();
    const Vector3 pos = o.position();
    const Quaternion rot = o.rotation();
    const Vector3 scale = o.lossyScale();
    if (!SameRotation(rot, binding_.rotationSeen)) {
        binding_.rotationSeen = rot;
        // On its body's own object (a character's capsule) the angle is the body's heading, which
        // the body works out for the same rotation in the same step: worked out once for both.
        Rigidbody* body = binding_.rigidbody;
        binding_.angleSeen = body && &body->gameObject() == &o ? body->heading_.Of(rot) : PlaneAngle(rot);
        binding_.planeRotation = b2Rot(binding_.angleSeen);
    }
    const float angle = binding_.angleSeen;
    const b2Vec2 offset = b2Mul(binding_.planeRotation, b2Vec2(center->x * scale.x, center->z * scale.z));
    const Vector3 absScale = Abs(scale);
    Placement p;
    p.pose = {b2Vec2(pos.x + offset.x, pos.z + offset.y), angle};
    p.halfExtents = HalfExtents(absScale);
    const float mid = pos.y + center->y * scale.y;
    const float half = LocalHeight() * absScale.y * 0.5f;
    p.bottom = mid - half;
    p.top = mid + half;
    return p;
}

bool Collider::Unchanged(bool refilter) const {
    const Binding& b = binding_;
    const GameObject& o = gameObject();
    if (refilter || b.needsAttach || !b.fixture || o.transformRevision() != b.revisionSeen) return false;
    if (o.parent() != b.parentSeen || o.layer() != b.layer || b.trigger != isTrigger) return false;
    return center.value() == b.centerSeen && AuthoredSize() == b.sizeSeen;
}

void Collider::Sync(PhysicsWorld& physics, bool refilter) {
    // Most colliders (floor, walls) never move: skip them before any measuring.
    if (Unchanged(refilter)) return;
    Binding& b = binding_;
    if (gameObject().parent() != b.parentSeen) {
        b.parentSeen = gameObject().parent();
        b.needsAttach = true;
    }
    if (b.fixture && b.trigger != isTrigger) b.needsAttach = true;  // re-made so contacts restart cleanly
    const Placement p = Measure();
    if (b.needsAttach) Attach(physics, p);
    b.revisionSeen = gameObject().transformRevision();
    b.centerSeen = center;
    b.sizeSeen = AuthoredSize();

    b2Body* body = b.fixture->GetBody();
    ShapeFrame frame{b2Vec2(0, 0), 0, p.halfExtents};
    if (b.ownBody) {
        if (!(b.pose == p.pose)) {
            body->SetTransform(p.pose.position, p.pose.angle);
            b.pose = p.pose;
        }
    } else {
        frame = FrameIn(*body, p.pose.position, p.pose.angle, p.halfExtents);
    }
    if (!SameFrame(frame, b.frame)) {
        Reshape(*b.fixture, frame);
        b.frame = frame;
        body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase box
        if (b.rigidbody) b.rigidbody->massDirty_ = true;
    }
    const int layer = gameObject().layer();
    if (layer != b.layer || p.bottom != b.bottom || p.top != b.top) {
        b.layer = layer;
        b.bottom = p.bottom;
        b.top = p.top;
        refilter = true;
    }
    if (!refilter) return;
    // Ends contacts the filter now refuses; touching the proxies and the body makes Box2D look
    // for the pairs it now accepts at the start of the coming step.
    b.fixture->Refilter();
    body->SetTransform(body->GetPosition(), body->GetAngle());
}

void Collider::Attach(PhysicsWorld& physics, const Placement& p) {
    Binding& b = binding_;
    b.needsAttach = false;
    Rigidbody* rb = FindRigidbody();
    if (b.fixture && rb == b.rigidbody && b.trigger == isTrigger) return;
    Detach(physics);

    b2Body* body = nullptr;
    ShapeFrame frame{b2Vec2(0, 0), 0, p.halfExtents};
    if (rb) {
        if (!rb->body_) rb->CreateBody(physics);
        body = rb->body_;
        frame = FrameIn(*body, p.pose.position, p.pose.angle, p.halfExtents);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = p.pose.position;
        def.angle = p.pose.angle;
        body = physics.simulation().CreateBody(&def);
        b.ownBody = body;
        b.pose = p.pose;
    }
    b.rigidbody = rb;
    b.layer = gameObject().layer();
    b.bottom = p.bottom;
    b.top = p.top;
    b.trigger = isTrigger;

    b2FixtureDef def;
    def.isSensor = isTrigger;
    def.density = 1.0f;   // the Rigidbody scales the total to its mass
    def.friction = 0.0f;  // characters slide along walls
    def.restitution = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b.fixture = CreateFixture(*body, def, frame);
    b.frame = frame;
    if (rb) {
        rb->colliders_.push_back(this);
        rb->massDirty_ = true;
    }
}

void Collider::Detach(PhysicsWorld& physics) {
    Binding& b = binding_;
    // Box2D ends the fixture's contacts inside these calls; the binding must still name the
    // body owner while it does, so it is cleared afterwards.
    if (b.ownBody) {
        physics.simulation().DestroyBody(b.ownBody);
    } else if (b.fixture) {
        b.fixture->GetBody()->DestroyFixture(b.fixture);
        if (b.rigidbody) b.rigidbody->Forget(*this);
    }
    b.fixture = nullptr;
    b.ownBody = nullptr;
    b.rigidbody = nullptr;
}

}  // namespace engine
