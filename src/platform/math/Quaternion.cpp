/*
 * Builds rotations from an axis, Euler angles or a view direction, combines and applies them, and
 * reads angles back. Euler multiplies three AngleAxis turns, LookRotation goes through Euler, and
 * EulerAngles undoes that same order, so the three must change together. Products are not
 * normalised again.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// fmod keeps the sign, so -90 becomes 270. Values from 359.9995 up snap to 0, so a rounding error
// just below zero does not read as a full turn.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float h = degrees * kDegToRad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    const Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    const Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

Quaternion Quaternion::LookRotation(Vector3 forward) {
    const float length = forward.Magnitude();
    if (!(length > 0)) return Identity();
    const float yaw = std::atan2(forward.x, forward.z) * kRadToDeg;
    // A positive turn about x tips +z downwards, hence the minus: looking straight up gives -90.
    // The clamp keeps rounding from pushing asin out of its domain.
    const float pitch = std::asin(std::clamp(-forward.y / length, -1.0f, 1.0f)) * kRadToDeg;
    return Euler(pitch, yaw, 0);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float sb = dot < 0 ? -t : t;  // q and -q are the same rotation: take the nearer
    const float sa = 1.0f - t;
    Quaternion q{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(n > 0)) return b;
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Two cross products replace the full q * v * inverse; the result matches it only for a unit
// quaternion.
Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of qy * qx * qz.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis, so
    // z is set to 0 and y carries the whole turn.
    if (std::abs(sinX) > 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg * -1.0f;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

float Quaternion::Yaw() const {
    const Vector3 f = *this * Vector3{0, 0, 1};
    return Wrap360(std::atan2(f.x, f.z) * kRadToDeg);
}

bool Quaternion::ApproximatelyEquals(const Quaternion& o, float eps) const {
    // The absolute value makes q and -q equal. The default eps of 1e-4 accepts rotations up to
    // about 1.6 degrees apart.
    const float d = std::abs(x * o.x + y * o.y + z * o.z + w * o.w);
    return d > 1.0f - eps;
}

}  // namespace engine
