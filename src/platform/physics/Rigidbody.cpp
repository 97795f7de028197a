/*
 * Ties a game object to a Box2D body and keeps their poses in step. PhysicsWorld drives it: in a
 * fixed step Sync creates the body or applies changed settings and outside moves, ApplyMass
 * follows once the colliders have synced, and WriteBack carries simulated motion to the object.
 * objectSeen_ and bodySeen_ hold both poses as last agreed, which tells a move made elsewhere from
 * one made by Box2D. massDirty_ gathers reasons to work the mass out again until ApplyMass clears
 * it.
 */
#include "platform/physics/Rigidbody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {
namespace {
b2BodyType ToBox2d(RigidbodyType t) {
    switch (t) {
        case RigidbodyType::Kinematic: return b2_kinematicBody;
        case RigidbodyType::Static: return b2_staticBody;
        case RigidbodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}
}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      bodyType(other.bodyType),
      mass(other.mass),
      linearDamping(other.linearDamping),
      fixedRotation(other.fixedRotation) {}

Vector3 Rigidbody::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, 0, v.y};
}

void Rigidbody::SetVelocity(Vector3 v) {
    // Kept even while a body exists, because CreateBody starts the body with it; a velocity set
    // before the first step is therefore not lost.
    velocity_ = {v.x, 0, v.z};
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.z));
}

Vector2 Rigidbody::position() const {
    // With a body this is the simulated position, so an object moved since the last step shows up
    // here only after the next Sync.
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    if (!IsAlive()) return {};
    const Vector3 p = gameObject().position();
    return {p.x, p.z};
}

void Rigidbody::Configure(const Json& j) {
    std::string type;
    if (Read(j, "bodyType", type)) {
        if (type == "dynamic") bodyType = RigidbodyType::Dynamic;
        else if (type == "kinematic") bodyType = RigidbodyType::Kinematic;
        else if (type == "static") bodyType = RigidbodyType::Static;
        else Log::Warning("Rigidbody: unknown \"bodyType\" \"" + type + "\"; expected dynamic, kinematic or static");
    }
    AuthoredValues::Read(j, "mass", mass, {0.001, 1e6});
    AuthoredValues::Read(j, "linearDamping", linearDamping, {0, 1000});
    Read(j, "fixedRotation", fixedRotation);
}

void Rigidbody::OnEnable() { world().Service<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->Remove(*this);
}

void Rigidbody::OnMarkedDestroyed() {
    if (index_ == SIZE_MAX) return;
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->NoteDestroyed(*this);
}

void Rigidbody::OnDestroy() {
    // Hands out contacts still buffered while this component exists; inside a running delivery the
    // call returns at once and that loop goes on with them.
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->DeliverContacts();
}

PlanePose Rigidbody::ObjectPose() {
    const GameObject& o = gameObject();
    revisionSeen_ = o.transformRevision();
    return {ToPlane(o.position()), heading_.Of(o.rotation())};
}

void Rigidbody::CreateBody(PhysicsWorld& physics) {
    objectSeen_ = ObjectPose();
    b2BodyDef def;
    def.type = ToBox2d(bodyType);
    def.position = objectSeen_.position;
    def.angle = objectSeen_.angle;
    def.linearVelocity = b2Vec2(velocity_.x, velocity_.z);
    def.linearDamping = std::max(0.0f, linearDamping);
    def.fixedRotation = fixedRotation;
    def.allowSleep = false;  // moved by agents and teleports, which Box2D does not see
    body_ = physics.simulation().CreateBody(&def);
    // Read back from the body, because WriteBack compares poses for exact equality.
    bodySeen_ = {body_->GetPosition(), body_->GetAngle()};
    massDirty_ = true;
}

void Rigidbody::DestroyBody(PhysicsWorld& physics) {
    if (!body_) return;
    // Box2D ends the contacts of every fixture here, while the colliders still name this body.
    physics.simulation().DestroyBody(body_);
    body_ = nullptr;
    for (Collider* c : colliders_) {
        // The fixtures died with the body, so these pointers must not outlive it.
        c->binding_.fixture = nullptr;
        c->binding_.rigidbody = nullptr;
        c->binding_.needsAttach = true;  // static now, or on the next body up the hierarchy
        physics.MarkChanged(*c);
    }
    colliders_.clear();
    velocity_ = {};
}

void Rigidbody::Forget(Collider& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    massDirty_ = true;
}

void Rigidbody::Sync(PhysicsWorld& physics) {
    if (!body_) CreateBody(physics);
    ApplySettings();
    if (gameObject().transformRevision() == revisionSeen_) return;  // nothing moved the object
    const PlanePose now = ObjectPose();
    // A change of height alone raises the revision but leaves the plane pose equal; ObjectPose has
    // noted the revision, so the next step returns earlier.
    if (now == objectSeen_) return;
    // Something else moved the object: the body jumps there and keeps its velocity.
    body_->SetTransform(now.position, now.angle);
    objectSeen_ = now;
    bodySeen_ = {body_->GetPosition(), body_->GetAngle()};
}

void Rigidbody::ApplySettings() {
    const b2BodyType type = ToBox2d(bodyType);
    if (body_->GetType() != type) {
        body_->SetType(type);
        // Box2D recomputes the mass from the shapes' densities on a change of type or fixed
        // rotation, which discards what ApplyMass had set.
        massDirty_ = true;
    }
    if (body_->IsFixedRotation() != fixedRotation) {
        body_->SetFixedRotation(fixedRotation);
        massDirty_ = true;
    }
    // Clamped before comparing, so a negative setting does not count as a change on each step.
    const float damping = std::max(0.0f, linearDamping);
    if (body_->GetLinearDamping() != damping) body_->SetLinearDamping(damping);
    if (mass != massApplied_) massDirty_ = true;
}

void Rigidbody::ApplyMass() {
    massDirty_ = false;
    massApplied_ = mass;
    // Starts from the densities again, so that the scaling below never builds on an earlier
    // scaling.
    body_->ResetMassData();
    if (body_->GetType() != b2_dynamicBody) return;
    // Scale the shapes' density so the whole body weighs `mass`.
    b2MassData data;
    body_->GetMassData(&data);
    // Zero, negative, infinite and NaN masses count as 1.
    const float m = mass > 0 && std::isfinite(mass) ? mass : 1.0f;
    if (data.mass > 0) {
        // Inertia grows in proportion to mass: shapes of mass 4 and inertia 2 with `mass` 1 give 2
        // * 1 / 4 = 0.5.
        data.I *= m / data.mass;
    } else {
        data.center.SetZero();
        data.I = 0;
    }
    data.mass = m;
    body_->SetMassData(&data);
}

void Rigidbody::WriteBack() {
    if (!body_ || body_->GetType() == b2_staticBody || !IsAlive()) return;
    const PlanePose now{body_->GetPosition(), body_->GetAngle()};
    if (now == bodySeen_) return;
    GameObject& o = gameObject();
    o.SetPosition({now.position.x, o.position().y, now.position.y});
    // Turns the object by the change only, which leaves its tilt in place. A body angle that grew
    // by about 0.5236 rad gives -30 degrees of yaw.
    if (now.angle != bodySeen_.angle) o.Rotate(Vector3::Up(), -(now.angle - bodySeen_.angle) / kPlaneDegToRad);
    bodySeen_ = now;
    // Taking the pose and revision after the write keeps the next Sync from treating it as an
    // outside move.
    objectSeen_ = ObjectPose();
}

}  // namespace engine
