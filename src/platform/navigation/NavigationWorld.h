#pragma once

#include <DetourNavMesh.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/WorldService.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/TiledNavMesh.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class World;

/// The world's navigation: a walkable mesh baked from the NavMeshSource boxes (Recast), kept
/// in a DetourTileCache so that NavMeshObstacle components can be cut in and out cheaply, a
/// query object for game code, and a DetourCrowd that moves the NavMeshAgent components.
/// Reached with `world.Service<NavigationWorld>()`; agents and obstacles create it on first use.
///
/// Bake once the level is laid out; a new level bakes again (Bake replaces the old mesh, Clear
/// drops it). Agents and obstacles enabled before a bake wait for it and then join.
///
/// FrameStep(dt) runs once a frame before Update, on scaled time:
///   1. obstacles whose objects moved are cut in at their new place;
///   2. agents follow their objects where something else moved them, and brake for arrival;
///   3. the crowd plans and moves (nothing moves while dt is 0);
///   4. arrivals are noted, and objects follow their agents in x and z and turn to their velocity.
class NavigationWorld : public WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::Navigation;

    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    /// Used by the next Bake.
    NavMeshBuildSettings settings;

    /// Builds the mesh from every active, enabled NavMeshSource in the world, then cuts in the
    /// enabled obstacles and puts the enabled agents on it. False (logged) when there is no
    /// source or the build failed; the world then has no mesh.
    bool Bake();
    /// Drops the mesh; agents and obstacles stay enabled and wait for the next bake.
    void Clear();
    bool isBaked() const { return mesh_ != nullptr; }

    /// Nearest point on the mesh within `maxDistance` of `point`, if any.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    /// Length of the shortest walkable path between the points nearest `from` and `to` (each
    /// within 1 unit), or none when there is no mesh or the way is blocked.
    std::optional<float> PathLength(Vector3 from, Vector3 to) const;
    /// The corners of the shortest walkable path between the points nearest `from` and `to`
    /// (each within 1 unit), start and end included; false (and `corners` empty) when there is
    /// no mesh or the path does not reach `to`. `corners` is reused, so a caller planning every
    /// frame allocates nothing once it has grown.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

    /// Distance the mesh keeps from walls, holes and obstacles (the agent radius rounded up to
    /// whole cells); 0 without a mesh.
    float edgeClearance() const;
    int tileCount() const;
    /// Agents enabled now (on the mesh or waiting for it).
    std::size_t agentCount() const { return agents_.size(); }
    /// Obstacles enabled now (cut in or waiting for the mesh).
    std::size_t obstacleCount() const { return obstacles_.size(); }

    void FrameStep(float dt) override;

    /// The DetourCrowd, for diagnostics and for benchmarks that update the bare library as a
    /// floor; its agents belong to the NavMeshAgent components. None before the first bake.
    dtCrowd* crowd() const { return crowd_.get(); }
    /// The mesh and its tile cache, for the same; none before the first bake.
    const TiledNavMesh* tiledMesh() const { return mesh_.get(); }

    /// Watches each frame step and its crowd update (benchmarks time the step and record the
    /// agents' inputs just before the update), and every obstacle change given to the mesh's
    /// tile cache, wherever it is made; none by default.
    class CrowdObserver : public TiledNavMesh::ChangeObserver {
    public:
        virtual ~CrowdObserver() = default;
        virtual void FrameStepBegins() {}
        virtual void BeforeCrowdUpdate(dtCrowd& /*crowd*/, float /*dt*/) {}
        virtual void FrameStepEnds() {}
    };
    void SetCrowdObserver(CrowdObserver* observer);

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);
    /// Cuts in again the obstacles whose objects moved.
    void FollowObstacles();
    /// Rebuilds the tiles touched by queued obstacle changes and corrects the agents' paths.
    void ApplyObstacleChanges();

    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& filter() const { return *filter_; }
    /// Nearest walkable point to `p` within the box of `halfExtents`; false when none.
    bool Nearest(Vector3 p, Vector3 halfExtents, Vector3& out, dtPolyRef& ref) const;
    /// The frame step's work: obstacles, agents, the crowd update.
    void StepCrowd(float dt);
    /// How far around a point an agent looks for the mesh when it is placed or re-placed.
    Vector3 PlacementExtents() const;

    World& world_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::unique_ptr<TiledNavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    CrowdObserver* crowdObserver_ = nullptr;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
};

}  // namespace engine
