#include "game/pieces/CameraFollow.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/resources/AuthoredValues.h"

void CameraFollow::Configure(const engine::Json& j) {
    engine::AuthoredValues::Read(j, "SmoothDamp", SmoothDamp, {0, 1000});
    engine::AuthoredValues::Read(j, "targetOffset", targetOffset, {-1000, 1000});
    engine::AuthoredValues::Read(j, "BasePosition", BasePosition, {-10000, 10000});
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
