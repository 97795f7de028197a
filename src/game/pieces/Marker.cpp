#include "game/pieces/Marker.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void Marker::Configure(const engine::Json& j) {
    engine::Read(j, "moveSpeed", moveSpeed);
    engine::Read(j, "rotateSpeed", rotateSpeed);
    engine::Read(j, "stoppingPosy", stoppingPosy);
}

void Marker::Start() { startPos = gameObject().localPosition(); }

void Marker::FixedUpdate() {
    const float step = world().time().fixedDeltaTime;
    engine::GameObject& self = gameObject();
    self.Rotate(engine::Vector3::Up(), rotateSpeed * step);
    engine::Vector3 p = self.localPosition();
    if (moveDown) {
        p.y -= moveSpeed * step;
        if (p.y <= stoppingPosy) moveDown = false;
    } else {
        p.y += moveSpeed * step;
        if (p.y >= startPos.y) moveDown = true;
    }
    self.SetLocalPosition(p);
}
