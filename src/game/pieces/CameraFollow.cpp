#include "game/pieces/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/resources/AuthoredValues.h"

namespace {

/// Steps of the search for the smallest back-off and the largest lean that fit.
constexpr int kSearchSteps = 16;
/// How high above a character's feet the camera keeps it in frame (its middle).
constexpr float kBodyHeight = 0.8f;
/// With the watched character out of reach, the share of the largest lean that is taken.
constexpr float kFarLean = 0.6f;

}  // namespace

void CameraFollow::Configure(const engine::Json& j) {
    engine::AuthoredValues::Read(j, "SmoothDamp", SmoothDamp, {0, 1000});
    engine::AuthoredValues::Read(j, "targetOffset", targetOffset, {-1000, 1000});
    engine::AuthoredValues::Read(j, "BasePosition", BasePosition, {-10000, 10000});
    engine::AuthoredValues::Read(j, "watchBias", watchBias, {0, 1});
    engine::AuthoredValues::Read(j, "maxPullBack", maxPullBack, {1, 5});
    if (auto f = j.find("safeFrame"); f != j.end() && f->is_array() && f->size() == 4) {
        float v[4];
        for (int i = 0; i < 4; ++i) {
            if (!(*f)[i].is_number()) return;
            v[i] = std::clamp((*f)[i].get<float>(), 0.0f, 1.0f);
        }
        if (v[0] < v[2] && v[1] < v[3]) std::tie(safeLeft, safeBottom, safeRight, safeTop) = std::tie(v[0], v[1], v[2], v[3]);
    }
}

void CameraFollow::SetTarget(engine::GameObject* target) {
    PlayerTarget = target;
    Target = target;
    jumpNext = true;
    if (auto* cam = gameObject().GetComponent<engine::Camera>()) cam->focus = target;
}

void CameraFollow::SetBasePosition() {
    Target.reset();
    if (auto* cam = gameObject().GetComponent<engine::Camera>()) cam->focus.reset();
    gameObject().SetPosition(BasePosition);
}

engine::GameObject* CameraFollow::Watched() const {
    const engine::GameObject* target = Target.get();
    if (!target) return nullptr;
    // A runner watches the Neighbor; the Neighbor watches the nearest runner still about.
    const char* other = target->CompareTag("Neighbor") ? "Runners" : "Neighbor";
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::GameObject* o : world().FindGameObjectsWithTag(other)) {
        if (o == target || !o->activeInHierarchy()) continue;
        const float d = engine::Vector3::Distance(o->position(), target->position());
        if (d < bestDistance) bestDistance = d, best = o;
    }
    return best;
}

bool CameraFollow::Fits(engine::Vector3 eye, const engine::Vector3* points, int count) const {
    const engine::Camera* cam = gameObject().GetComponent<engine::Camera>();
    if (!cam) return true;
    const engine::Quaternion turn = gameObject().rotation();
    const engine::Vector3 right = turn * engine::Vector3{1, 0, 0}, up = turn * engine::Vector3::Up();
    const engine::Vector3 forward = turn * engine::Vector3{0, 0, 1};
    const float tanY = std::tan(cam->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    const float tanX = tanY * cam->aspect();
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 r = points[i] - eye;
        const float depth = engine::Vector3::Dot(r, forward);
        if (depth <= cam->nearClipPlane) return false;
        // Screen fractions from the bottom-left corner.
        const float sx = 0.5f + 0.5f * engine::Vector3::Dot(r, right) / (depth * tanX);
        const float sy = 0.5f + 0.5f * engine::Vector3::Dot(r, up) / (depth * tanY);
        if (sx < safeLeft || sx > safeRight || sy < safeBottom || sy > safeTop) return false;
    }
    return true;
}

engine::Vector3 CameraFollow::DesiredPosition() const {
    const engine::GameObject* target = Target.get();
    const engine::Vector3 at = target->position();
    const engine::GameObject* watched = Watched();
    if (!watched) return at - targetOffset;
    const engine::Vector3 lift{0, kBodyHeight, 0};
    const engine::Vector3 both[2] = {at + lift, watched->position() + lift};
    const engine::Vector3 toWatched = watched->position() - at;
    auto eyeFor = [&](float lean, float back) { return at + toWatched * lean - targetOffset * back; };

    // The aim leans towards the watched character; if even the farthest back-off cannot hold both,
    // the target comes first: find how far the aim may lean before the target leaves the frame
    // and take a little over half of that, so the target stays well inside.
    float lean = watchBias;
    if (!Fits(eyeFor(lean, maxPullBack), both, 2)) {
        float lo = 0, hi = lean;
        for (int i = 0; i < kSearchSteps; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (Fits(eyeFor(mid, maxPullBack), both, 1) ? lo : hi) = mid;
        }
        return eyeFor(lo * kFarLean, maxPullBack);
    }
    // The smallest back-off that holds both.
    if (Fits(eyeFor(lean, 1), both, 2)) return eyeFor(lean, 1);
    float lo = 1, hi = maxPullBack;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (Fits(eyeFor(lean, mid), both, 2) ? hi : lo) = mid;
    }
    return eyeFor(lean, hi);
}

void CameraFollow::LateUpdate() {
    engine::GameObject* target = Target.get();
    if (!target) return;  // none yet, or destroyed: stop following without error
    const engine::Vector3 desired = DesiredPosition();
    const float t = jumpNext ? 1.0f : std::clamp(world().time().deltaTime * SmoothDamp, 0.0f, 1.0f);
    jumpNext = false;
    gameObject().SetPosition(engine::Vector3::Lerp(gameObject().position(), desired, t));
}
