#pragma once

#include "platform/core/WorldService.h"
#include "platform/math/Vector2.h"

namespace engine {

class World;

/// The gamepad's left stick, fed by the window (SDL's game controller layer) and read by whatever
/// steers (KeyboardDrag). Screen directions: x right, y up; length 0..1.
///
/// Sticks never rest exactly at the centre: a tilt shorter than kDeadZone reads as (0, 0), and
/// the rest of the travel is stretched over 0..1, so a light tilt still moves slowly.
class GamepadStick : public WorldService {
public:
    static constexpr float kDeadZone = 0.2f;

    explicit GamepadStick(World&) {}

    /// The stick's raw position, each axis -1..1 (y up). Values outside are clamped.
    void Set(Vector2 raw);
    /// The stick after the dead zone, length 0..1.
    Vector2 direction() const { return direction_; }

private:
    Vector2 direction_;
};

}  // namespace engine
