#pragma once

#include "platform/camera/Camera.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace testsupport {

/// The ground point at height `y` seen at a screen point through `camera`.
inline engine::Vector3 GroundAt(const engine::Camera& camera, engine::Vector2 screen, float y) {
    const engine::Vector3 a = camera.ScreenToWorldPoint(screen.x, screen.y, 1);
    const engine::Vector3 b = camera.ScreenToWorldPoint(screen.x, screen.y, 10);
    const float t = (y - a.y) / (b.y - a.y);
    return a + (b - a) * t;
}

/// The world direction on the ground (x, z; unit length) that a screen direction points to from
/// `from`, as a player dragging or tilting a stick that way sees it.
inline engine::Vector2 GroundDirection(const engine::Camera& camera, engine::Vector3 from,
                                       engine::Vector2 screenDirection) {
    const engine::Vector3 p = camera.WorldToScreenPoint(from);
    const engine::Vector2 at{p.x, p.y};
    const engine::Vector3 d = GroundAt(camera, at + screenDirection * 40.0f, from.y) - GroundAt(camera, at, from.y);
    const engine::Vector2 flat{d.x, d.z};
    return flat * (1.0f / flat.Magnitude());
}

}  // namespace testsupport
