#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/PlaneRect.h"

namespace engine {

class TiledNavMesh;

enum class NavMeshObstacleShape {
    Box,       ///< a box turned with its object's heading
    Cylinder,  ///< an upright cylinder; its diameter is the larger of size x and z
};

/// A temporary hole in the walkable area (a closed gate, a taken safe zone, a character that
/// others must walk around).
///
/// Enabling the component (or activating its object) cuts it into the mesh at once; disabling,
/// deactivating or destroying it takes it out at once; in both cases the touched tiles are
/// rebuilt before the call returns and the agents' paths are corrected. One enabled before the
/// mesh is baked is cut in right after the bake. It is grown by the mesh's edge clearance, so
/// agents keep the same distance from it as from walls. An enabled obstacle follows its object
/// once the object has moved more than `moveThreshold` or turned.
class NavMeshObstacle : public Component {
public:
    NavMeshObstacle() = default;
    /// Copies the authored values only, never the mesh state.
    NavMeshObstacle(const NavMeshObstacle& other)
        : Component(other),
          shape(other.shape),
          size(other.size),
          center(other.center),
          moveThreshold(other.moveThreshold) {}

    /// ["shape": "box" | "cylinder"] Default box.
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    /// ["size": [x, y, z]] Full extent in the object's local space before scaling; y is the
    /// height. [Limit: > 0] Default (1, 1, 1).
    Vector3 size = Vector3::One();
    /// ["center": [x, y, z]] Centre in the object's local space. Default 0.
    Vector3 center;
    /// ["moveThreshold"] Distance the object may move before the obstacle is cut in again at its
    /// new place. [Limit: > 0] Default 0.1.
    float moveThreshold = 0.1f;

    /// True while the obstacle is cut into a baked mesh.
    bool isCarving() const { return binding_.ref != 0; }

    /// Template keys as above; a bad value is logged and the current one kept.
    void Configure(const Json& j);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    /// Where the obstacle stands in the world, before growing.
    struct Pose {
        Vector3 center;
        Vector3 halfExtents;  ///< x and z in the obstacle's own turned frame; a cylinder's radius in x
        float yawDegrees = 0;
    };

    Pose Measure() const;
    /// Queues the cut at the current pose; the caller flushes the mesh.
    void Carve(TiledNavMesh& mesh);
    /// Queues the removal of the cut; the caller flushes the mesh.
    void Uncarve(TiledNavMesh& mesh);
    /// The ground the current cut covers, grown by `clearance` (a bound for turned boxes).
    PlaneRect CutFootprint(float clearance) const;
    /// True when the object moved, turned or resized enough to cut the obstacle in again.
    /// Measures only when the object's transform or an authored value changed since the last
    /// look that found no need.
    bool NeedsRecarve();

    /// What a look that found no need to cut in again saw: the same inputs give the same answer.
    struct LookSeen {
        std::uint64_t transformRevision = UINT64_MAX;
        NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
        Vector3 size, center;
        float moveThreshold = 0;
    };
    bool SameLook(const LookSeen& seen) const;

    struct Binding {
        unsigned ref = 0;  ///< tile-cache obstacle; 0 when not cut in
        Pose placed;       ///< pose of the current cut
        LookSeen stillSeen;  ///< reset by each cut
    };
    Binding binding_;
};

}  // namespace engine
