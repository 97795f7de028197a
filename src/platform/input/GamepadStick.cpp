/*
 * Turns a raw stick position into a direction, with a round dead zone and a length of at most 1.
 */
#include "platform/input/GamepadStick.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GamepadStick::Set(Vector2 raw) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) raw = {};
    raw = {std::clamp(raw.x, -1.0f, 1.0f), std::clamp(raw.y, -1.0f, 1.0f)};
    const float length = raw.Magnitude();
    if (length <= kDeadZone) {
        direction_ = {};
        return;
    }
    // A tilt of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; the corner (1, 1), about 1.41 long, is capped
    // at 1.
    const float stretched = std::min(1.0f, (length - kDeadZone) / (1 - kDeadZone));
    direction_ = raw * (stretched / length);
}

}  // namespace engine
