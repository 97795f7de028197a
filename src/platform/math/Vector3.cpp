/*
 * Normalises and interpolates vectors. Slerp only clamps t and leaves the work to SlerpUnclamped,
 * which turns the direction and scales the length separately, then joins them.
 */
#include "platform/math/Vector3.h"

#include <algorithm>

namespace engine {

Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    // Vectors of length 1e-5 or less give zero instead of a division by almost nothing.
    return m > 1e-5f ? *this / m : Zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    const float length = la + (lb - la) * t;
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;  // no direction to turn
    const Vector3 na = a / la;
    const Vector3 nb = b / lb;
    const float cosAngle = std::clamp(Dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    // Nearly parallel: the sine below would be close to zero as a divisor.
    if (angle < 1e-5f) return na * length;
    Vector3 dir;
    if (std::abs(angle - 3.14159265f) < 1e-4f) {
        // Opposite vectors: turn about any axis perpendicular to a.
        Vector3 axis = Cross(na, Vector3{1, 0, 0});
        // The first cross product vanishes when a lies along x, so z serves instead.
        if (axis.Magnitude() < 1e-3f) axis = Cross(na, Vector3{0, 0, 1});
        axis = axis.Normalized();
        const float th = angle * t;
        dir = na * std::cos(th) + Cross(axis, na) * std::sin(th);
    } else {
        const float s = std::sin(angle);
        dir = na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    }
    // Halfway from (1, 0, 0) to (0, 3, 0) the length is 2, giving about (1.41, 1.41, 0).
    return dir.Normalized() * length;
}

}  // namespace engine
