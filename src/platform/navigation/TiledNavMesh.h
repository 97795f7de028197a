#pragma once

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/WalkableBox.h"

class dtNavMesh;
class dtTileCache;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace engine {

/// A Detour navigation mesh kept in a DetourTileCache, so that temporary obstacles can be cut
/// into it and taken out again by rebuilding only the tiles they touch.
///
/// Obstacles are marked on the layers after erosion, so callers grow them by `clearance()`.
/// Add and Remove only queue the change; Flush rebuilds the touched tiles, which gives their
/// polygons new references (corridors through them must be checked).
class TiledNavMesh {
public:
    TiledNavMesh();
    ~TiledNavMesh();
    TiledNavMesh(const TiledNavMesh&) = delete;
    TiledNavMesh& operator=(const TiledNavMesh&) = delete;

    /// Builds the mesh over the boxes. False (logged) when there is nothing to build, the area
    /// needs more than `settings.maxTiles` tiles, or a library call failed.
    bool Build(const std::vector<WalkableBox>& boxes, const NavMeshBuildSettings& settings);

    dtNavMesh* navMesh() const { return navMesh_.get(); }
    /// The stored tile layers toggles rebuild from; null before a successful Build.
    const dtTileCache* tileCache() const { return tileCache_.get(); }
    /// Distance kept from every edge: the agent radius rounded up to whole cells.
    float clearance() const { return clearance_; }
    /// How far below its bottom an obstacle still marks the floor: one step an agent may climb
    /// plus a voxel, so an obstacle standing on the floor always covers it.
    float obstacleDepth() const { return obstacleDepth_; }
    int tileCount() const { return tileCount_; }
    /// The helpers the tile cache rebuilds with (benchmarks give the same to a bare copy).
    dtTileCacheAlloc& allocator() const { return *alloc_; }
    dtTileCacheCompressor& compressor() const { return *compressor_; }
    dtTileCacheMeshProcess& meshProcess() const { return *meshProcess_; }

    /// Told of each obstacle change given to the tile cache, in order, after the library call
    /// (benchmarks replay them into a bare tile cache); none by default.
    class ChangeObserver {
    public:
        virtual ~ChangeObserver() = default;
        /// `obstacle` is queued; the tile cache holds its shape.
        virtual void ObstacleAdded(const dtTileCache& /*cache*/, unsigned /*obstacle*/) {}
        virtual void ObstacleRemoved(unsigned /*obstacle*/) {}
        /// The queued changes were rebuilt into the mesh.
        virtual void ObstaclesFlushed() {}
    };
    void SetChangeObserver(ChangeObserver* observer) { observer_ = observer; }

    /// Queues a box turned `yawRadians` about the vertical (the object's heading); 0 on failure.
    unsigned AddBox(Vector3 center, Vector3 halfExtents, float yawRadians);
    /// Queues an axis-aligned box; 0 on failure. It covers the voxels it overlaps in the ground
    /// plane: a side that falls on a voxel boundary does not claim the row beyond it.
    unsigned AddBox(Vector3 min, Vector3 max);
    /// Queues an upright cylinder standing on `bottom`; 0 on failure.
    unsigned AddCylinder(Vector3 bottom, float radius, float height);
    /// Queues the removal of an obstacle made by AddBox or AddCylinder.
    void Remove(unsigned obstacle);
    /// Rebuilds every tile touched by the queued changes.
    void Flush();

private:
    /// Runs `add` and, when the request queue is full, flushes once and runs it again.
    template <class Fn>
    unsigned Queue(Fn&& add);

    std::unique_ptr<dtTileCacheAlloc> alloc_;
    std::unique_ptr<dtTileCacheCompressor> compressor_;
    std::unique_ptr<dtTileCacheMeshProcess> meshProcess_;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> navMesh_;
    std::unique_ptr<dtTileCache, void (*)(dtTileCache*)> tileCache_;
    ChangeObserver* observer_ = nullptr;
    float clearance_ = 0;
    float obstacleDepth_ = 0;
    float cellSize_ = 0;
    int tileCount_ = 0;
};

}  // namespace engine
