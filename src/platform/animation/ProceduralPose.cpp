/*
 * Turns a state name and the time spent in it into lift, lean, sway and scale by closed formulas;
 * nothing is kept between calls.
 */
#include "platform/animation/ProceduralPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/animation/Animator.h"

namespace engine {
namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
}

ProceduralPose ProceduralPose::For(const std::string& state, float t) {
    ProceduralPose p;
    if (state == "Idle") {
        const float breath = 0.5f - 0.5f * std::cos(kTwoPi * t / kIdlePeriod);  // 0..1, 0 at entry
        p.lift = 0.03f * breath;
        // Width grows as height shrinks: at t = 0.8, breath is 1 and the scale is (1.015, 0.98,
        // 1.015).
        p.scale = {1 + 0.015f * breath, 1 - 0.02f * breath, 1 + 0.015f * breath};
    } else if (state == "Run") {
        const float phase = kTwoPi * t / kStridePeriod;
        p.lift = 0.08f * std::abs(std::sin(phase));  // two footfalls a stride
        p.leanDegrees = 12;
        // Signed, unlike the lift: t = 0.09 sways +5 degrees and t = 0.27 sways -5.
        p.swayDegrees = 5 * std::sin(phase);
    } else if (state == "Caught") {
        // The clamp holds the final pose after settling.
        const float k = std::clamp(t / kCaughtSettle, 0.0f, 1.0f);
        const float e = k * k * (3 - 2 * k);  // smoothstep
        p.leanDegrees = -25 * e;
        p.swayDegrees = 15 * e;
        p.scale = {1 + 0.2f * e, 1 - 0.4f * e, 1 + 0.2f * e};
    }
    return p;
}

ProceduralPose ProceduralPose::For(const Animator* animator) {
    if (!animator) return {};
    return For(animator->GetCurrentStateName(), animator->stateTime());
}

}  // namespace engine
