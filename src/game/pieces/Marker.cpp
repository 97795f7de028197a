/*
 * Spins the marker at the fixed time step and moves its local height at constant speed, with
 * `moveDown` flipping at either end of the bob.
 */
#include "game/pieces/Marker.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/AuthoredValues.h"

void Marker::Configure(const engine::Json& j) {
    engine::AuthoredValues::Read(j, "moveSpeed", moveSpeed, {0, 100});
    engine::AuthoredValues::Read(j, "rotateSpeed", rotateSpeed, {-36000, 36000});
    engine::AuthoredValues::Read(j, "stoppingPosy", stoppingPosy, {-100, 100});
}

// The upper turning point, in local space like `stoppingPosy`.
void Marker::Start() { startPos = gameObject().localPosition(); }

void Marker::FixedUpdate() {
    const float step = world().time().fixedDeltaTime;
    engine::GameObject& self = gameObject();
    self.Rotate(engine::Vector3::Up(), rotateSpeed * step);
    engine::Vector3 p = self.localPosition();
    if (moveDown) {
        p.y -= moveSpeed * step;
        // The height is not clamped, so a turn may overshoot by up to one step: 0.04 at speed 2
        // and a 0.02 s step.
        if (p.y <= stoppingPosy) moveDown = false;
    } else {
        p.y += moveSpeed * step;
        if (p.y >= startPos.y) moveDown = true;
    }
    self.SetLocalPosition(p);
}
