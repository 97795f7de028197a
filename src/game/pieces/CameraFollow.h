#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"

/// Moves the camera smoothly after a target at a fixed offset; holds still with no target.
///
/// It also keeps the other side in view: the Neighbor when the target is a runner, the nearest
/// runner when the target is the Neighbor. The camera aims `watchBias` of the way towards that
/// character and backs off along its offset (up to `maxPullBack` times it) until both stand
/// inside `safeFrame`, the part of the screen the HUD leaves free. With nobody to watch it
/// follows the target alone, exactly at the offset.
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

    /// How far the aim leans from the target towards the watched character. [0, 1]
    float watchBias = 0.3f;
    /// Farthest back-off, as a multiple of `targetOffset`. [1, 5]
    float maxPullBack = 1.6f;
    /// Where on screen the target and the watched character are kept, as fractions of the
    /// screen from its bottom-left corner: left, bottom, right, top. [0, 1]
    float safeLeft = 0.06f, safeBottom = 0.06f, safeRight = 0.94f, safeTop = 0.8f;

    /// Also the camera's focus, so what stands in front of the target is drawn see-through; the
    /// next frame jumps straight to the target (a match's first view is never a glide from the
    /// last one, which at the paused time scale of the tap-to-play would take minutes).
    void SetTarget(engine::GameObject* target);
    void SetBasePosition();

    /// The character kept in view beside the target, or none.
    engine::GameObject* Watched() const;
    /// Where the camera wants to be this frame; needs a target.
    engine::Vector3 DesiredPosition() const;

    /// Template keys "SmoothDamp", "targetOffset", "BasePosition", "watchBias", "maxPullBack",
    /// "safeFrame" [left, bottom, right, top].
    void Configure(const engine::Json& j);

protected:
    void Awake() override { Self = &gameObject(); }
    void LateUpdate() override;

private:
    /// Whether `points` all lie inside the safe frame seen from `eye`, with this camera's turn.
    bool Fits(engine::Vector3 eye, const engine::Vector3* points, int count) const;
    bool jumpNext = false;
};
