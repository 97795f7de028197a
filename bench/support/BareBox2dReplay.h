// A bare Box2D world that follows a match's physics world step by step: it is a copy of the
// match's bodies and fixtures, and before each step every body gets the pose and velocity the
// match gave it before its own step. Stepping it is Box2D's work on the same moving world,
// without any of our code around it (no sync, no contact listener, no components).
#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"

namespace benchsupport {

/// What one body was given just before one of the match's steps.
struct BodyInput {
    b2Vec2 position;
    float angle;
    b2Vec2 velocity;
};

/// One recorded step: the inputs of every body (in the world's body order) and the vertical
/// span of every fixture (in body, then fixture order).
struct StepInputs {
    float dt = 0;
    std::vector<BodyInput> bodies;
    std::vector<b2Vec2> spans;  ///< x bottom, y top
};

/// Layer matrix and vertical spans, as the match filters its pairs.
class SpanFilter : public b2ContactFilter {
public:
    struct Fixture {
        int layer = 0;
        float bottom = 0, top = 0;
    };
    std::vector<Fixture> fixtures;
    unsigned ignored[32] = {};

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Fixture& fa = fixtures[a->GetUserData().pointer];
        const Fixture& fb = fixtures[b->GetUserData().pointer];
        if (ignored[fa.layer & 31] & (1u << (fb.layer & 31))) return false;
        return fa.bottom < fb.top && fb.bottom < fa.top;
    }
};

inline std::size_t FixtureCount(const b2World& world) {
    std::size_t n = 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

/// The inputs of the coming step of `world` (called just before it steps).
inline StepInputs Record(const b2World& world, float dt) {
    StepInputs s;
    s.dt = dt;
    s.bodies.reserve(static_cast<std::size_t>(world.GetBodyCount()));
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        s.bodies.push_back({b->GetPosition(), b->GetAngle(), b->GetLinearVelocity()});
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const auto* c = reinterpret_cast<const engine::Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
            const engine::Vector2 span = c->verticalSpan();
            s.spans.push_back({span.x, span.y});
        }
    }
    return s;
}

class BareBox2dReplay {
public:
    /// Copies every body and fixture of `source` as they are now.
    BareBox2dReplay(const b2World& source, const engine::PhysicsLayers& layers, int velocityIterations,
                    int positionIterations)
        : velocityIterations_(velocityIterations), positionIterations_(positionIterations) {
        world_->SetAllowSleeping(false);
        world_->SetContactFilter(&filter_);
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                if (!layers.Collides(a, b)) filter_.ignored[a] |= 1u << b;
        for (const b2Body* from = source.GetBodyList(); from; from = from->GetNext()) Copy(*from);
        bodyCount_ = source.GetBodyCount();
        fixtureCount_ = FixtureCount(source);
    }

    /// Whether `source` still has the bodies and fixtures this copy was made from.
    bool SameShapeAs(const b2World& source) const {
        return source.GetBodyCount() == bodyCount_ && FixtureCount(source) == fixtureCount_;
    }

    /// Gives every body its recorded inputs (a pose only where it differs, as the match only
    /// moves a body that something else moved) and steps.
    void Step(const StepInputs& s) {
        for (std::size_t i = 0; i < bodies_.size() && i < s.bodies.size(); ++i) {
            b2Body& b = *bodies_[i];
            const BodyInput& in = s.bodies[i];
            const b2Vec2 d = b.GetPosition() - in.position;
            if (std::abs(d.x) + std::abs(d.y) > 1e-4f || std::abs(b.GetAngle() - in.angle) > 1e-4f)
                b.SetTransform(in.position, in.angle);
            if (b.GetType() != b2_staticBody) b.SetLinearVelocity(in.velocity);
        }
        for (std::size_t i = 0; i < fixtures_.size() && i < s.spans.size(); ++i) {
            SpanFilter::Fixture& f = filter_.fixtures[i];
            if (f.bottom == s.spans[i].x && f.top == s.spans[i].y) continue;
            f.bottom = s.spans[i].x;
            f.top = s.spans[i].y;
            fixtures_[i]->Refilter();
        }
        world_->Step(s.dt, velocityIterations_, positionIterations_);
    }

    b2World& world() { return *world_; }

private:
    void Copy(const b2Body& from) {
        b2BodyDef def;
        def.type = from.GetType();
        def.position = from.GetPosition();
        def.angle = from.GetAngle();
        def.linearVelocity = from.GetLinearVelocity();
        def.linearDamping = from.GetLinearDamping();
        def.fixedRotation = from.IsFixedRotation();
        def.allowSleep = false;
        b2Body* body = world_->CreateBody(&def);
        for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.isSensor = f->IsSensor();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.filter = f->GetFilterData();
            fd.userData.pointer = filter_.fixtures.size();
            const auto* c = reinterpret_cast<const engine::Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
            const engine::Vector2 span = c->verticalSpan();
            filter_.fixtures.push_back({c->gameObject().layer(), span.x, span.y});
            fixtures_.push_back(body->CreateFixture(&fd));
        }
        b2MassData mass;
        from.GetMassData(&mass);
        body->SetMassData(&mass);
        bodies_.push_back(body);
    }

    std::unique_ptr<b2World> world_ = std::make_unique<b2World>(b2Vec2(0, 0));
    SpanFilter filter_;
    std::vector<b2Body*> bodies_;
    std::vector<b2Fixture*> fixtures_;
    int bodyCount_ = 0;
    std::size_t fixtureCount_ = 0;
    int velocityIterations_, positionIterations_;
};

}  // namespace benchsupport
