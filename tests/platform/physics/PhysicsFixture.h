#pragma once

#include <string>

#include "ContactProbe.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/HeadlessWorld.h"

namespace testsupport {

/// A headless world with helpers that lay out the usual pieces: characters (a dynamic body
/// with an upright circle 0.3 wide and 2 high standing on y = 0), walls and sensor tiles.
class PhysicsFixture : public HeadlessWorld {
protected:
    engine::GameObject& Character(const std::string& name, engine::Vector3 at, engine::Vector3 velocity = {}) {
        engine::GameObject& o = world().CreateObject(name);
        o.SetPosition(at);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.SetVelocity(velocity);
        auto& c = o.AddComponent<engine::CircleCollider>();
        c.radius = 0.3f;
        c.height = 2.0f;
        c.center = {0, 1, 0};
        o.AddComponent<ContactProbe>();
        return o;
    }

    /// A static box; a trigger when `trigger`. `size` before the object's scale.
    engine::GameObject& Box(const std::string& name, engine::Vector3 at, engine::Vector3 size, bool trigger = false) {
        engine::GameObject& o = world().CreateObject(name);
        o.SetPosition(at);
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.size = size;
        c.center = {0, size.y * 0.5f, 0};
        c.isTrigger = trigger;
        o.AddComponent<ContactProbe>();
        return o;
    }

    static ContactProbe& Probe(engine::GameObject& o) { return *o.GetComponent<ContactProbe>(); }
    static engine::Rigidbody& Body(engine::GameObject& o) { return *o.GetComponent<engine::Rigidbody>(); }
    engine::PhysicsWorld& Physics() { return world().Service<engine::PhysicsWorld>(); }
    engine::PhysicsLayers& Layers() { return world().Service<engine::PhysicsLayers>(); }
};

}  // namespace testsupport
