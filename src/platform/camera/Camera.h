#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Color.h"

namespace engine {

class World;

/// A perspective camera looking along its object's forward (+z), y up. Screen points are
/// (x, y) in pixels from the bottom-left corner of the world's Screen, with z the depth: the
/// distance in world units along the camera's forward axis (not along the ray).
class Camera : public Component {
public:
    /// Vertical field of view in degrees. [Limit: 0 < fov < 180]
    float fieldOfView = 60;
    /// Distances of the near and far clipping planes. [Limit: 0 < near < far]
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// What the window clears the screen to before drawing through this camera.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// What the view is about (the player's character), or none: the window draws whatever
    /// stands between the camera and it see-through. Set by whoever aims the camera.
    Ref<GameObject> focus;

    /// The world point at `screen` (x, y in pixels, z = depth). A negative depth lies behind the
    /// camera, on the mirrored ray: both screen axes come out mirrored through the centre.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToWorldPoint(float x, float y, float depth) const { return ScreenToWorldPoint({x, y, depth}); }
    /// The screen point of `world`: x, y in pixels and z its depth in front of the camera
    /// (negative behind it). A point on the camera's own plane has no projection; it is treated
    /// as lying a hair in front of the camera, so the result is far off-screen but finite.
    Vector3 WorldToScreenPoint(Vector3 world) const;

    /// Width over height of the world's screen.
    float aspect() const;

    /// The main camera: the first enabled camera, on an active object tagged "MainCamera";
    /// nullptr when there is none.
    static Camera* main(const World& world);

    /// Template keys "fieldOfView", "near", "far", "backgroundColor" [r, g, b(, a)].
    /// Values outside the limits are logged and the old value kept.
    void Configure(const Json& j);

protected:
    // Keep the world's list of enabled cameras (EnabledComponents<Camera>) that main reads.
    void OnEnable() override;
    void OnDisable() override;

private:
    float TanHalfFov() const;
};

}  // namespace engine
