#pragma once

#include <string>

#include "platform/math/Vector3.h"

namespace engine {

class Animator;

/// How the renderer bends a character by its animator state: there are no skinned meshes, so
/// "Idle" bobs gently, "Run" bounces in stride and leans into the run, "Caught" sinks, squashes
/// and tips over. Any other state (or no animator) is the rest pose.
struct ProceduralPose {
    /// Lift in units of the character's height (multiply by the height to get world units).
    float lift = 0;
    /// Forward lean in degrees, about the character's own x axis (positive tips forward).
    float leanDegrees = 0;
    /// Sideways sway in degrees, about the character's own z axis.
    float swayDegrees = 0;
    /// Scale applied in the character's own frame.
    Vector3 scale = Vector3::One();

    /// The pose for a state `seconds` after entering it.
    static ProceduralPose For(const std::string& state, float seconds);
    /// The pose for an animator's current state; the rest pose for null.
    static ProceduralPose For(const Animator* animator);

    /// Seconds of one idle breath and of one running stride.
    static constexpr float kIdlePeriod = 1.6f;
    static constexpr float kStridePeriod = 0.36f;
    /// Seconds the caught pose takes to settle.
    static constexpr float kCaughtSettle = 0.25f;
};

}  // namespace engine
