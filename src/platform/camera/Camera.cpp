/*
 * Converts between world points and pixel points through a perspective view built from the
 * object's pose, the field of view and the world's Screen. Both conversions scale by half the
 * view's height at the given depth, so away from the camera's plane each undoes the other.
 * Enabling and disabling maintain the world's camera list, which main searches in order.
 */
#include "platform/camera/Camera.h"

#include <cmath>
#include <numbers>

#include "platform/core/EnabledComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {
namespace {
constexpr float kPlaneEpsilon = 1e-6f;
}

float Camera::TanHalfFov() const { return std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f); }

float Camera::aspect() const {
    const Screen& s = world().Service<Screen>();
    return static_cast<float>(s.width()) / static_cast<float>(s.height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Screen& s = world().Service<Screen>();
    const float ndcX = 2.0f * screen.x / static_cast<float>(s.width()) - 1.0f;
    const float ndcY = 2.0f * screen.y / static_cast<float>(s.height()) - 1.0f;
    // With a 60 degree field of view and depth 10, halfH is about 5.77 units; on a 1920x1080
    // screen the right edge (x = 1920, ndcX = 1) lands about 10.26 units to the side.
    const float halfH = TanHalfFov() * screen.z;  // signed: a negative depth mirrors both axes
    const Vector3 local{ndcX * halfH * aspect(), ndcY * halfH, screen.z};
    return gameObject().position() + gameObject().rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    const Screen& s = world().Service<Screen>();
    const Vector3 local = gameObject().rotation().Inverse() * (point - gameObject().position());
    float depth = local.z;
    // Guards the divisions below; the returned z is still the unclamped local.z, so it can be 0.
    if (std::abs(depth) < kPlaneEpsilon) depth = kPlaneEpsilon;
    const float halfH = TanHalfFov() * depth;
    const float ndcX = local.x / (halfH * aspect());
    const float ndcY = local.y / halfH;
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(s.width()), (ndcY + 1.0f) * 0.5f * static_cast<float>(s.height()),
            local.z};
}

Camera* Camera::main(const World& world) {
    const auto* cameras = world.FindService<EnabledComponents<Camera>>();
    if (!cameras) return nullptr;
    for (Camera* c : cameras->items())
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() { world().Service<EnabledComponents<Camera>>().Join(*this); }

void Camera::OnDisable() {
    if (auto* list = world().FindService<EnabledComponents<Camera>>()) list->Leave(*this);
}

void Camera::Configure(const Json& j) {
    // Read into copies so the pair is accepted or refused as a whole: against the default near of
    // 0.3, a far of 0.2 fails the test and both old planes stay.
    float nearPlane = nearClipPlane, farPlane = farClipPlane;
    AuthoredValues::Read(j, "fieldOfView", fieldOfView, {1, 179});
    AuthoredValues::Read(j, "near", nearPlane, {0.001, 1000});
    AuthoredValues::Read(j, "far", farPlane, {0.01, 1e6});
    if (farPlane > nearPlane) {
        nearClipPlane = nearPlane;
        farClipPlane = farPlane;
    } else {
        Log::Warning("Camera: clipping planes need 0 < near < far; kept the old ones");
    }
    Read(j, "backgroundColor", backgroundColor);
}

}  // namespace engine
