/*
 * Spins the item every frame and, while `moving` is set, takes it a share of the way to
 * `finalPos`.
 */
#include "game/pieces/KeyBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/AuthoredValues.h"

void KeyBehavior::Configure(const engine::Json& j) {
    engine::AuthoredValues::Read(j, "moveSpeed", moveSpeed, {0, 100});
    engine::AuthoredValues::Read(j, "rotateSpeed", rotateSpeed, {-36000, 36000});
}

void KeyBehavior::Update() {
    const float dt = world().time().deltaTime;
    engine::GameObject& self = gameObject();
    self.Rotate(engine::Vector3::Up(), rotateSpeed * dt);
    if (!moving) return;
    const engine::Vector3 p = self.position();
    // The share is dt * moveSpeed: 0.02 s at speed 2 covers 0.04 of the way. Steps shrink near the
    // end, hence the 0.02 tolerance below.
    self.SetPosition(engine::Vector3::SlerpUnclamped(p, {p.x, finalPos, p.z}, dt * moveSpeed));
    if (self.position().y + 0.02f >= finalPos) moving = false;
}
