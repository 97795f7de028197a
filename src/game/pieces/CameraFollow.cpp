#include "game/pieces/CameraFollow.h"

#include <algorithm>

#include "platform/core/World.h"

void CameraFollow::Configure(const engine::Json& j) {
    engine::Read(j, "SmoothDamp", SmoothDamp);
    engine::Read(j, "targetOffset", targetOffset);
    engine::Read(j, "BasePosition", BasePosition);
}

void CameraFollow::SetTarget(engine::GameObject* target) {
    PlayerTarget = target;
    Target = target;
}

void CameraFollow::SetBasePosition() {
    Target.reset();
    gameObject().SetPosition(BasePosition);
}

void CameraFollow::LateUpdate() {
    engine::GameObject* target = Target.get();
    if (!target) return;  // none yet, or destroyed: stop following without error
    const engine::Vector3 desired = target->position() - targetOffset;
    const float t = std::clamp(world().time().deltaTime * SmoothDamp, 0.0f, 1.0f);
    gameObject().SetPosition(engine::Vector3::Lerp(gameObject().position(), desired, t));
}
