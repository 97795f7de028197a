#pragma once

#include <box2d/b2_math.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

/// A pose in the physics plane: world x is Box2D x, world z is Box2D y, and a heading (yaw) of
/// `a` degrees about world up is the Box2D angle −a in radians (yaw turns +z towards +x, which is
/// clockwise seen from above, while Box2D angles turn counter-clockwise).
struct PlanePose {
    b2Vec2 position{0, 0};
    float angle = 0;  ///< radians, Box2D convention

    bool operator==(const PlanePose& o) const {
        return position.x == o.position.x && position.y == o.position.y && angle == o.angle;
    }
};

inline constexpr float kPlaneDegToRad = 3.14159265358979f / 180.0f;

inline b2Vec2 ToPlane(Vector3 v) { return {v.x, v.z}; }

/// The Box2D angle of a world rotation: only its heading about world up counts.
inline float PlaneAngle(const Quaternion& q) { return -q.Yaw() * kPlaneDegToRad; }

inline bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// The Box2D angle of a rotation, worked out again only when the rotation changes.
class PlaneHeading {
public:
    float Of(const Quaternion& q) {
        if (!valid_ || !SameRotation(q, seen_)) {
            seen_ = q;
            angle_ = PlaneAngle(q);
            valid_ = true;
        }
        return angle_;
    }

private:
    Quaternion seen_;
    float angle_ = 0;
    bool valid_ = false;
};

}  // namespace engine
