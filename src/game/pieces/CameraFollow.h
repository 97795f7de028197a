#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"

/// Moves the camera smoothly after a target at a fixed offset; holds still with no target.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> PlayerTarget;
    /// Follow rate per second; frame time × SmoothDamp ≥ 1 jumps straight to the target.
    float SmoothDamp = 10;
    /// Subtracted from the target's position.
    engine::Vector3 targetOffset;
    /// Where the camera rests when it follows nothing.
    engine::Vector3 BasePosition;
    engine::Ref<engine::GameObject> Self;
    engine::Ref<engine::GameObject> Target;

    void SetTarget(engine::GameObject* target);
    void SetBasePosition();

    /// Template keys "SmoothDamp", "targetOffset", "BasePosition".
    void Configure(const engine::Json& j);

protected:
    void Awake() override { Self = &gameObject(); }
    void LateUpdate() override;
};
