#include "platform/navigation/TiledNavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/navigation/TileLayerBuilder.h"

namespace engine {
namespace {

/// Most walkable layers one tile column may hold (floors stacked above each other).
constexpr int kLayersPerTile = 4;
/// Polygon flag of every walkable polygon; the default query filter accepts it.
constexpr unsigned short kWalkFlag = 1;
/// Fraction of a voxel an axis-aligned obstacle's sides are pulled in by (see AddBox).
constexpr float kBoundarySliver = 0.01f;

/// The tile cache stores its layers through a compressor; ours stores them as they are, since
/// the layers of one arena are small and a real codec would only cost time on every rebuild.
struct PassThroughCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

/// Gives every walkable polygon the walk flag (polygons with no flag are never pathed over).
struct WalkableFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] != DT_TILECACHE_NULL_AREA ? kWalkFlag : 0;
    }
};

int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

bool Valid(const NavMeshBuildSettings& s) {
    return s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius >= 0 && s.agentHeight > 0 && s.agentMaxClimb >= 0 &&
           s.tileSize >= 8 && s.tileSize <= 255 && s.maxTiles >= 1 && s.maxObstacles >= 1 && s.maxObstacles <= 65535;
}

}  // namespace

TiledNavMesh::TiledNavMesh()
    : alloc_(std::make_unique<dtTileCacheAlloc>()),
      compressor_(std::make_unique<PassThroughCompressor>()),
      meshProcess_(std::make_unique<WalkableFlags>()),
      navMesh_(nullptr, dtFreeNavMesh),
      tileCache_(nullptr, dtFreeTileCache) {}

TiledNavMesh::~TiledNavMesh() = default;

bool TiledNavMesh::Build(const std::vector<WalkableBox>& boxes, const NavMeshBuildSettings& s) {
    if (!Valid(s)) {
        Log::Error("NavigationWorld: the build settings are out of their limits; nothing baked");
        return false;
    }
    if (boxes.empty()) return false;

    // 1. Bounds and grid: tile (0, 0) starts at the boxes' minimum corner, so boxes laid on a
    //    grid of whole cells from there are voxelised exactly.
    float minX = boxes[0].minX, maxX = boxes[0].maxX, minZ = boxes[0].minZ, maxZ = boxes[0].maxZ;
    float minTop = boxes[0].top, maxTop = boxes[0].top;
    for (const WalkableBox& b : boxes) {
        minX = std::min(minX, b.minX), maxX = std::max(maxX, b.maxX);
        minZ = std::min(minZ, b.minZ), maxZ = std::max(maxZ, b.maxZ);
        minTop = std::min(minTop, b.top), maxTop = std::max(maxTop, b.top);
    }
    TileGrid g;
    g.cellSize = s.cellSize;
    g.cellHeight = s.cellHeight;
    g.tileSize = s.tileSize;
    g.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    g.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    g.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-4f));
    g.borderSize = g.walkableRadius + 3;
    const float below = 10 * s.cellHeight;
    g.origin[0] = minX, g.origin[1] = minTop - below, g.origin[2] = minZ;
    g.heightRange = (maxTop - minTop) + below + s.agentHeight + 2 * s.cellHeight;

    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    const int tilesX = std::max(1, static_cast<int>(std::ceil((maxX - minX) / tileWorld - 1e-4f)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / tileWorld - 1e-4f)));
    if (static_cast<long>(tilesX) * tilesZ > s.maxTiles || g.heightRange / s.cellHeight > RC_SPAN_MAX_HEIGHT) {
        Log::Error("NavigationWorld: the walkable area needs more than " + std::to_string(s.maxTiles) +
                   " tiles or is too tall; nothing baked");
        return false;
    }

    // 2. The tile cache and the navigation mesh it feeds.
    dtTileCacheParams tcp{};
    std::copy(g.origin, g.origin + 3, tcp.orig);
    tcp.cs = s.cellSize;
    tcp.ch = s.cellHeight;
    tcp.width = s.tileSize;
    tcp.height = s.tileSize;
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = static_cast<float>(g.walkableRadius) * s.cellSize;
    tcp.walkableClimb = s.agentMaxClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = tilesX * tilesZ * kLayersPerTile;
    tcp.maxObstacles = s.maxObstacles;

    dtNavMeshParams nmp{};
    std::copy(g.origin, g.origin + 3, nmp.orig);
    nmp.tileWidth = tileWorld;
    nmp.tileHeight = tileWorld;
    const int tileBits = std::min(CeilLog2(static_cast<unsigned>(tcp.maxTiles)), 14);
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << (22 - tileBits);

    navMesh_.reset(dtAllocNavMesh());
    tileCache_.reset(dtAllocTileCache());
    if (!navMesh_ || !tileCache_ || dtStatusFailed(navMesh_->init(&nmp)) ||
        dtStatusFailed(tileCache_->init(&tcp, alloc_.get(), compressor_.get(), meshProcess_.get()))) {
        Log::Error("NavigationWorld: could not set up the navigation mesh");
        tileCache_.reset(), navMesh_.reset();
        return false;
    }
    clearance_ = tcp.walkableRadius;
    cellSize_ = s.cellSize;
    obstacleDepth_ = s.agentMaxClimb + s.cellHeight;

    // 3. Voxelise every tile into layers, then turn the layers into mesh tiles.
    TileLayerBuilder builder(g);
    if (s.voxeliseAreaOnce && !builder.VoxeliseArea(boxes, tilesX, tilesZ)) {
        tileCache_.reset(), navMesh_.reset();
        return false;
    }
    std::vector<TileLayerData> layers;
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            bool ok = s.voxeliseAreaOnce ? builder.BuildFromArea(tx, tz, *compressor_, layers)
                                         : builder.Build(tx, tz, boxes, *compressor_, layers);
            for (std::size_t i = 0; ok && i < layers.size(); ++i) {
                ok = dtStatusSucceed(
                    tileCache_->addTile(layers[i].data, layers[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr));
                if (ok) layers[i].data = nullptr;  // the tile cache owns it now
            }
            TileLayerBuilder::Free(layers);
            if (!ok) {
                Log::Error("NavigationWorld: could not add tile " + std::to_string(tx) + "," + std::to_string(tz));
                tileCache_.reset(), navMesh_.reset();
                return false;
            }
        }
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx)
            if (dtStatusFailed(tileCache_->buildNavMeshTilesAt(tx, tz, navMesh_.get()))) {
                Log::Error("NavigationWorld: could not build mesh tile " + std::to_string(tx) + "," +
                           std::to_string(tz));
                tileCache_.reset(), navMesh_.reset();
                return false;
            }
    tileCount_ = tilesX * tilesZ;
    return true;
}

template <class Fn>
unsigned TiledNavMesh::Queue(Fn&& add) {
    if (!tileCache_) return 0;
    dtObstacleRef ref = 0;
    dtStatus status = add(&ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Flush();
        status = add(&ref);
    }
    if (dtStatusFailed(status)) {
        Log::Warning("NavigationWorld: no room for another obstacle (maxObstacles reached)");
        return 0;
    }
    if (observer_) observer_->ObstacleAdded(*tileCache_, ref);
    return ref;
}

unsigned TiledNavMesh::AddBox(Vector3 center, Vector3 halfExtents, float yawRadians) {
    const float c[3] = {center.x, center.y, center.z};
    const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    return Queue([&](dtObstacleRef* ref) { return tileCache_->addBoxObstacle(c, h, yawRadians, ref); });
}

unsigned TiledNavMesh::AddBox(Vector3 min, Vector3 max) {
    // The tile cache marks every voxel from floor(min) to floor(max) inclusive, so a box whose
    // side lies on a voxel boundary (arena cells are whole voxels) would claim one more row and
    // close a one-voxel strip beside it. Sides are pulled in by a sliver of a voxel instead.
    const float in = kBoundarySliver * cellSize_;
    const float lo[3] = {min.x + in, min.y, min.z + in};
    const float hi[3] = {max.x - in, max.y, max.z - in};
    return Queue([&](dtObstacleRef* ref) { return tileCache_->addBoxObstacle(lo, hi, ref); });
}

unsigned TiledNavMesh::AddCylinder(Vector3 bottom, float radius, float height) {
    const float p[3] = {bottom.x, bottom.y, bottom.z};
    return Queue([&](dtObstacleRef* ref) { return tileCache_->addObstacle(p, radius, height, ref); });
}

void TiledNavMesh::Remove(unsigned obstacle) {
    if (!tileCache_ || !obstacle) return;
    if (dtStatusDetail(tileCache_->removeObstacle(obstacle), DT_BUFFER_TOO_SMALL)) {
        Flush();
        tileCache_->removeObstacle(obstacle);
    }
    if (observer_) observer_->ObstacleRemoved(obstacle);
}

void TiledNavMesh::Flush() {
    if (!tileCache_) return;
    bool upToDate = false;
    while (!upToDate) {
        // A tile that fails to rebuild keeps its old polygons; the queue still moves on.
        if (dtStatusFailed(tileCache_->update(0, navMesh_.get(), &upToDate)))
            Log::Error("NavigationWorld: a tile could not be rebuilt around an obstacle");
    }
    if (observer_) observer_->ObstaclesFlushed();
}

}  // namespace engine
