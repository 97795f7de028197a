#include "assembly/autopilot/PointerDrag.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/math/Vector3.h"

namespace {

engine::Vector2 Reading(const engine::Camera& camera, engine::Vector2 screen) {
    const engine::Vector3 p = camera.ScreenToWorldPoint(screen.x, screen.y, PointerDrag::kControlsDepth);
    return {p.x, p.y};
}

}  // namespace

engine::Vector2 PointerDrag::ScreenPointFor(const engine::Camera& camera, engine::Vector2 from,
                                            engine::Vector2 worldOffset) {
    // Columns of the reading's derivative: one pixel right, one pixel up.
    const engine::Vector2 origin = Reading(camera, from);
    const engine::Vector2 dx = Reading(camera, {from.x + 1, from.y}) - origin;
    const engine::Vector2 dy = Reading(camera, {from.x, from.y + 1}) - origin;
    const float det = dx.x * dy.y - dy.x * dx.y;
    if (std::fabs(det) < 1e-12f) return from;
    const float px = (worldOffset.x * dy.y - dy.x * worldOffset.y) / det;
    const float py = (dx.x * worldOffset.y - worldOffset.x * dx.y) / det;
    return {from.x + px, from.y + py};
}

void PointerDrag::Steer(engine::Input& input, const engine::Camera& camera, engine::Vector2 anchorPoint,
                        engine::Vector2 direction) {
    const float length = std::hypot(direction.x, direction.y);
    if (length > 1) direction = direction * (1 / length);
    if (!held_) {
        // The press gets a frame of its own: a move fed with it would show in the same frame
        // and be taken as where the press began.
        anchor_ = anchorPoint;
        held_ = true;
        beginKnown_ = false;
        input.PointerDown(anchor_);
        return;
    }
    // The controls read where the press began once, through the camera as it was then; the
    // camera follows the character, so the same screen point reads differently later.
    if (!beginKnown_) {
        begin_ = Reading(camera, anchor_);
        beginKnown_ = true;
    }
    // They run opposite to the drag: the drag's reading (x, y) = -(direction x, z).
    const engine::Vector2 wanted = begin_ + direction * (-fullSpeedLength);
    const engine::Vector2 point = ScreenPointFor(camera, anchor_, wanted - Reading(camera, anchor_));
    if (std::hypot(point.x - anchor_.x, point.y - anchor_.y) > kMaxDragPixels) {
        Release(input);  // the finger would leave the screen: lift it, and press again next time
        return;
    }
    input.PointerMove(point);
}

void PointerDrag::Release(engine::Input& input) {
    if (!held_) return;
    held_ = false;
    input.PointerUp(input.pointerPosition());
}

void PointerDrag::Tap(engine::Input& input, engine::Vector2 screenPoint) {
    Release(input);
    input.PointerDown(screenPoint);
    input.PointerUp(screenPoint);
}
