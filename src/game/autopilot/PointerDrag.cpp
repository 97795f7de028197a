/*
 * Steers by an imitated pointer drag: the wanted world direction becomes a screen point by
 * numerically inverting the camera's screen-to-world reading. The first Steer presses, later ones
 * move the held pointer, and Release or Tap ends the drag.
 */
#include "game/autopilot/PointerDrag.h"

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
    // Solves px * dx + py * dy = worldOffset by Cramer's rule: with dx = (0.01, 0), dy = (0, 0.01)
    // and offset (-0.5, 0), px is -50 and py 0.
    const float det = dx.x * dy.y - dy.x * dx.y;
    if (std::fabs(det) < 1e-12f) return from;
    const float px = (worldOffset.x * dy.y - dy.x * worldOffset.y) / det;
    const float py = (dx.x * worldOffset.y - worldOffset.x * dx.y) / det;
    return {from.x + px, from.y + py};
}

void PointerDrag::Steer(engine::Input& input, const engine::Camera& camera, engine::Vector2 anchorPoint,
                        engine::Vector2 direction) {
    const float length = std::hypot(direction.x, direction.y);
    // Only longer directions are cut to length 1; a shorter one gives a proportionally shorter
    // drag.
    if (length > 1) direction = direction * (1 / length);
    if (!held_) {
        // Later calls ignore anchorPoint until release, so offsets don't accumulate.
        anchor_ = anchorPoint;
        held_ = true;
        input.PointerDown(anchor_);
    }
    // The controls run opposite to the drag: drag world (x, y) = -(direction x, z).
    const engine::Vector2 offset = direction * (-fullSpeedLength);
    input.PointerMove(ScreenPointFor(camera, anchor_, offset));
}

void PointerDrag::Release(engine::Input& input) {
    if (!held_) return;
    held_ = false;
    input.PointerUp(input.pointerPosition());
}

void PointerDrag::Tap(engine::Input& input, engine::Vector2 screenPoint) {
    // A held drag must end first, or two presses would overlap.
    Release(input);
    input.PointerDown(screenPoint);
    input.PointerUp(screenPoint);
}
