/*
 * Cuts a box or cylinder that follows a game object out of the navigation mesh, and tells when
 * that cut is out of date. Enabling registers the component with the NavigationWorld and disabling
 * unregisters it. Measure turns the authored values and the object's transform into a world pose;
 * Carve grows that pose by the mesh's clearance, cuts it in, and keeps the ungrown pose in
 * binding_ with the reference Uncarve needs. NeedsRecarve and CutFootprint work from that kept
 * pose, so they rely on an earlier Carve.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/TiledNavMesh.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
/// Turn, in degrees, after which a box is cut in again.
constexpr float kRecarveTurn = 2.0f;
// Compared with the change in half extents, so a single side has to grow or shrink by more than
// 0.02.
constexpr float kRecarveResize = 0.01f;

// Takes the shorter way round the circle: 350 and 10 differ by 340, which gives 20.
float TurnBetween(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}
}  // namespace

void NavMeshObstacle::Configure(const Json& j) {
    std::string s;
    if (Read(j, "shape", s)) {
        if (s == "box") shape = NavMeshObstacleShape::Box;
        else if (s == "cylinder") shape = NavMeshObstacleShape::Cylinder;
        else Log::Warning("NavMeshObstacle: unknown \"shape\" \"" + s + "\"; expected box or cylinder");
    }
    AuthoredValues::Read(j, "center", center, {-1000, 1000});
    AuthoredValues::Read(j, "size", size, {0.001, 100});
    AuthoredValues::Read(j, "moveThreshold", moveThreshold, {0.0001, 100});
}

void NavMeshObstacle::OnEnable() { world().Service<NavigationWorld>().Register(*this); }

void NavMeshObstacle::OnDisable() {
    if (auto* nav = world().FindService<NavigationWorld>()) nav->Unregister(*this);
}

// Absolute values keep a mirrored (negative) scale from giving negative extents. A cylinder stays
// round under uneven scale by taking the wider side: size 1 scaled by 2 in x and 3 in z gives
// radius 1.5, held in halfExtents.x with z left 0.
NavMeshObstacle::Pose NavMeshObstacle::Measure() const {
    const GameObject& o = gameObject();
    const Vector3 scale = o.lossyScale();
    const Vector3 extent{std::abs(size.x * scale.x), std::abs(size.y * scale.y), std::abs(size.z * scale.z)};
    Pose p;
    p.center = o.TransformPoint(center);
    p.yawDegrees = o.rotation().Yaw();
    if (shape == NavMeshObstacleShape::Cylinder)
        p.halfExtents = {std::max(extent.x, extent.z) * 0.5f, extent.y * 0.5f, 0};
    else p.halfExtents = extent * 0.5f;
    return p;
}

void NavMeshObstacle::Carve(TiledNavMesh& mesh) {
    const Pose p = Measure();
    const float grow = mesh.clearance();
    const float depth = mesh.obstacleDepth();
    // Reaches `depth` below its bottom so that it always covers the floor it stands on.
    const float bottom = p.center.y - p.halfExtents.y - depth;
    // Adding the depth again keeps the top in place: centre 1, half height 1 and depth 0.5 give
    // bottom -0.5 and height 2.5, so the top is still 2.
    const float height = 2 * p.halfExtents.y + depth;
    if (shape == NavMeshObstacleShape::Cylinder) {
        binding_.ref = mesh.AddCylinder({p.center.x, bottom, p.center.z}, p.halfExtents.x + grow, height);
    } else {
        Vector3 half{p.halfExtents.x + grow, height * 0.5f, p.halfExtents.z + grow};
        const Vector3 middle{p.center.x, bottom + half.y, p.center.z};
        // A box turned by whole quarter turns is cut in axis-aligned: its bounds are tighter,
        // so it touches (and rebuilds) fewer tiles.
        const float quarters = p.yawDegrees / 90.0f;
        if (std::abs(quarters - std::round(quarters)) * 90.0f < 0.5f) {
            // An odd number of quarters lays the box's x side along world z. A yaw of 90.3 is 0.3
            // degrees off a quarter turn, so it lands here and swaps; 180 does not swap.
            if (static_cast<long>(std::round(quarters)) % 2 != 0) std::swap(half.x, half.z);
            binding_.ref = mesh.AddBox(middle - half, middle + half);
        } else {
            binding_.ref = mesh.AddBox(middle, half, p.yawDegrees * kDegToRad);
        }
    }
    binding_.placed = p;
    binding_.stillSeen = {};
}

void NavMeshObstacle::Uncarve(TiledNavMesh& mesh) {
    mesh.Remove(binding_.ref);
    binding_.ref = 0;
}

// Uses the pose that was cut, not the object's present one. The box's half diagonal covers it at
// any yaw: half sides 3 and 4 with clearance 0.4 reach 5.4 each way.
PlaneRect NavMeshObstacle::CutFootprint(float clearance) const {
    const Pose& p = binding_.placed;
    const float r = (shape == NavMeshObstacleShape::Cylinder ? p.halfExtents.x
                                                             : std::hypot(p.halfExtents.x, p.halfExtents.z)) +
                    clearance;
    return {p.center.x - r, p.center.x + r, p.center.z - r, p.center.z + r};
}

// moveThreshold belongs here because lowering it can make an offset that was tolerated before
// count as a move.
bool NavMeshObstacle::SameLook(const LookSeen& seen) const {
    return seen.transformRevision == gameObject().transformRevision() && seen.shape == shape && seen.size == size &&
           seen.center == center && seen.moveThreshold == moveThreshold;
}

bool NavMeshObstacle::NeedsRecarve() {
    // Most obstacles (closed gates, safe zones) stand still: nothing to measure.
    if (SameLook(binding_.stillSeen)) return false;
    const Pose now = Measure();
    const Pose& was = binding_.placed;
    const float dx = now.center.x - was.center.x, dz = now.center.z - was.center.z;
    if (dx * dx + dz * dz > moveThreshold * moveThreshold || std::abs(now.center.y - was.center.y) > moveThreshold)
        return true;
    if (Vector3::Distance(now.halfExtents, was.halfExtents) > kRecarveResize) return true;
    if (shape == NavMeshObstacleShape::Box && TurnBetween(now.yawDegrees, was.yawDegrees) > kRecarveTurn) return true;
    // Only the look is remembered; `placed` stays the pose of the cut, so small moves add up until
    // together they pass the threshold.
    binding_.stillSeen = {gameObject().transformRevision(), shape, size, center, moveThreshold};
    return false;
}

}  // namespace engine
