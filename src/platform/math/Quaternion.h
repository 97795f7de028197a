#pragma once

#include "platform/math/Vector3.h"

namespace engine {

/// Unit quaternion rotation. Euler angles are in degrees and applied z, then x, then y
/// (the usual engine convention), so Euler(0, a, 0) is a turn of a degrees about the vertical.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    /// The rotation that turns +z to look along `forward`, keeping world up as up (no roll).
    /// Identity for a zero vector.
    static Quaternion LookRotation(Vector3 forward);
    /// Normalised linear interpolation from `a` to `b` by `t`, clamped to [0, 1], the short way round.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    /// Heading about the vertical axis in degrees, in [0, 360).
    float Yaw() const;
    bool ApproximatelyEquals(const Quaternion& o, float eps = 1e-4f) const;
};

}  // namespace engine
