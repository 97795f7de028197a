#include "platform/navigation/TiledNavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/navigation/TileLayerBuilder.h"

namespace engine {
namespace {

/// Most walkable layers one tile column may hold (floors stacked above each other).
constexpr int kLayersPerTile = 4;
/// Most threads a bake may be told to use.
constexpr int kMaxBakeThreads = 64;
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

/// Threads a bake uses when the settings leave it to the machine: its cores, up to this many.
constexpr unsigned kAutoBakeThreads = 4;

/// One mesh tile's data, owned by whoever holds it until handed to the navigation mesh.
struct MeshTileData {
    unsigned char* data = nullptr;
    int size = 0;
};

/// One tile's part of a bake: its stored layers and the mesh tile of each (null where a layer
/// has no polygon), made on some worker thread and handed over in tile order afterwards.
struct TileBake {
    std::vector<TileLayerData> layers;
    std::vector<MeshTileData> meshes;  ///< by layer
    TileError error = nullptr;

    TileBake() = default;
    TileBake(const TileBake&) = delete;
    TileBake& operator=(const TileBake&) = delete;
    ~TileBake() {
        TileLayerBuilder::Free(layers);
        for (MeshTileData& m : meshes) dtFree(m.data);
    }
};

/// The tile cache's working parts of one mesh tile, freed through its allocator.
struct MeshTileParts {
    dtTileCacheAlloc* alloc;
    dtTileCacheLayer* layer = nullptr;
    dtTileCacheContourSet* contours = nullptr;
    dtTileCachePolyMesh* mesh = nullptr;

    explicit MeshTileParts(dtTileCacheAlloc* a) : alloc(a) {}
    MeshTileParts(const MeshTileParts&) = delete;
    MeshTileParts& operator=(const MeshTileParts&) = delete;
    ~MeshTileParts() {
        dtFreeTileCacheLayer(alloc, layer);
        dtFreeTileCacheContourSet(alloc, contours);
        dtFreeTileCachePolyMesh(alloc, mesh);
    }
};

/// The mesh tile the tile cache builds from a stored layer while no obstacle is cut in: its
/// steps in its order with its parameters, so the bytes are the same, but apart from the cache
/// so that tiles can be built on several threads (the allocator, compressor and mesh process
/// given keep no state). `out` stays empty when the layer has no polygon.
TileError MeshTileOf(const TileLayerData& stored, const dtTileCacheParams& p, dtTileCacheAlloc& alloc,
                     dtTileCacheCompressor& compressor, dtTileCacheMeshProcess& process, MeshTileData& out) {
    constexpr TileError kFailed = "could not build a mesh tile";
    MeshTileParts parts(&alloc);
    const int climb = static_cast<int>(p.walkableClimb / p.ch);
    if (dtStatusFailed(dtDecompressTileCacheLayer(&alloc, &compressor, stored.data, stored.size, &parts.layer)) ||
        dtStatusFailed(dtBuildTileCacheRegions(&alloc, *parts.layer, climb)))
        return kFailed;
    parts.contours = dtAllocTileCacheContourSet(&alloc);
    parts.mesh = dtAllocTileCachePolyMesh(&alloc);
    if (!parts.contours || !parts.mesh ||
        dtStatusFailed(
            dtBuildTileCacheContours(&alloc, *parts.layer, climb, p.maxSimplificationError, *parts.contours)) ||
        dtStatusFailed(dtBuildTileCachePolyMesh(&alloc, *parts.contours, *parts.mesh)))
        return kFailed;
    const dtTileCachePolyMesh& mesh = *parts.mesh;
    if (mesh.npolys == 0) return nullptr;

    const dtTileCacheLayerHeader& header = *parts.layer->header;
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = DT_VERTS_PER_POLYGON;
    params.walkableHeight = p.walkableHeight;
    params.walkableRadius = p.walkableRadius;
    params.walkableClimb = p.walkableClimb;
    params.tileX = header.tx;
    params.tileY = header.ty;
    params.tileLayer = header.tlayer;
    params.cs = p.cs;
    params.ch = p.ch;
    params.buildBvTree = false;
    std::copy(header.bmin, header.bmin + 3, params.bmin);
    std::copy(header.bmax, header.bmax + 3, params.bmax);
    process.process(&params, mesh.areas, mesh.flags);
    return dtCreateNavMeshData(&params, &out.data, &out.size) ? nullptr : kFailed;
}

/// Items of work for the threads of a bake: work(i, worker) for every i in [0, count).
struct Phase {
    int count = 0;
    std::function<void(int item, int worker)> work;
};

/// Runs the phases one after the other on up to `threads` threads, the caller's among them:
/// each item once, on whichever thread takes it first, and no thread starts a phase before
/// every item of the one before has finished. `worker` (below `threads`) names the thread,
/// for its own scratch. The threads are started once for all phases (starting one costs some
/// tens of microseconds); fewer run when the system gives no more.
void RunPhases(int threads, std::span<const Phase> phases) {
    int most = 1;
    for (const Phase& p : phases) most = std::max(most, p.count);
    threads = std::clamp(threads, 1, most);
    std::vector<std::atomic<int>> next(phases.size());
    std::barrier sync(threads);
    const auto run = [&](int worker) {
        for (std::size_t p = 0; p < phases.size(); ++p) {
            if (p > 0) sync.arrive_and_wait();
            for (int i = next[p]++; i < phases[p].count; i = next[p]++) phases[p].work(i, worker);
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    int started = 1;
    try {
        for (; started < threads; ++started) helpers.emplace_back(run, started);
    } catch (const std::system_error&) {
        // The threads that did start share the work.
    }
    for (int missing = started; missing < threads; ++missing) sync.arrive_and_drop();
    run(0);
}

int BakeThreads(int setting) {
    if (setting > 0) return setting;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kAutoBakeThreads));
}

/// Hands every tile's layers to the tile cache and then its mesh tiles to the mesh, in tile
/// order; false (logged) when a tile failed or was refused.
bool AddTiles(std::vector<TileBake>& tiles, int tilesX, dtTileCache& cache, dtNavMesh& navMesh) {
    const auto where = [&](std::size_t i) {
        return std::to_string(i % static_cast<std::size_t>(tilesX)) + "," +
               std::to_string(i / static_cast<std::size_t>(tilesX));
    };
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        TileBake& t = tiles[i];
        bool ok = !t.error;
        for (std::size_t l = 0; ok && l < t.layers.size(); ++l) {
            ok = dtStatusSucceed(
                cache.addTile(t.layers[l].data, t.layers[l].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr));
            if (ok) t.layers[l].data = nullptr;  // the tile cache owns it now
        }
        if (!ok) {
            Log::Error("NavigationWorld: could not add tile " + where(i) +
                       (t.error ? std::string(": ") + t.error : ""));
            return false;
        }
    }
    // The mesh takes each tile's layers in the order the tile cache lists them, as its own
    // build of a tile would: the mesh's tile slots, and so its polygon references, are the same.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        dtCompressedTileRef refs[kLayersPerTile];
        const int tx = static_cast<int>(i) % tilesX, tz = static_cast<int>(i) / tilesX;
        const int n = cache.getTilesAt(tx, tz, refs, kLayersPerTile);
        for (int r = 0; r < n; ++r) {
            MeshTileData& m = tiles[i].meshes[static_cast<std::size_t>(cache.getTileByRef(refs[r])->header->tlayer)];
            if (!m.data) continue;  // a layer without polygons
            if (dtStatusFailed(navMesh.addTile(m.data, m.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                Log::Error("NavigationWorld: could not build mesh tile " + where(i));
                return false;
            }
            m.data = nullptr;  // the mesh owns it now
        }
    }
    return true;
}

int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

bool Valid(const NavMeshBuildSettings& s) {
    return s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius >= 0 && s.agentHeight > 0 && s.agentMaxClimb >= 0 &&
           s.tileSize >= 8 && s.tileSize <= 255 && s.maxTiles >= 1 && s.maxObstacles >= 1 && s.maxObstacles <= 65535 &&
           s.bakeThreads >= 0 && s.bakeThreads <= kMaxBakeThreads;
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

    // 3. Voxelise every tile into layers and build its mesh tiles, on worker threads; then hand
    //    them to the tile cache and the mesh in tile order, as the tile cache would build them.
    //    The area field is voxelised first, in one band of tile rows for each thread.
    TileLayerBuilder builder(g);
    const int threads = BakeThreads(s.bakeThreads);
    if (s.voxeliseAreaOnce) builder.PlanArea(tilesX, tilesZ, threads);
    std::vector<TileError> bandErrors(static_cast<std::size_t>(builder.bandCount()));
    std::vector<TileBake> tiles(static_cast<std::size_t>(tilesX * tilesZ));
    std::vector<TileLayerBuilder::Window> windows(static_cast<std::size_t>(threads));
    const Phase phases[] = {
        {builder.bandCount(),
         [&](int band, int) { bandErrors[static_cast<std::size_t>(band)] = builder.VoxeliseBand(band, boxes); }},
        {tilesX * tilesZ,
         [&](int i, int worker) {
             TileBake& t = tiles[static_cast<std::size_t>(i)];
             const int tx = i % tilesX, tz = i / tilesX;
             if (!s.voxeliseAreaOnce) t.error = builder.Build(tx, tz, boxes, *compressor_, t.layers);
             else if (!bandErrors[static_cast<std::size_t>(builder.BandOf(tz))])
                 t.error = builder.BuildFromArea(tx, tz, windows[static_cast<std::size_t>(worker)], *compressor_,
                                                 t.layers);
             t.meshes.resize(t.layers.size());
             for (std::size_t l = 0; !t.error && l < t.layers.size(); ++l)
                 t.error = MeshTileOf(t.layers[l], tcp, *alloc_, *compressor_, *meshProcess_, t.meshes[l]);
         }},
    };
    RunPhases(threads, phases);
    for (TileError e : bandErrors)
        if (e) {
            Log::Error(std::string("NavigationWorld: ") + e);
            tileCache_.reset(), navMesh_.reset();
            return false;
        }
    if (!AddTiles(tiles, tilesX, *tileCache_, *navMesh_)) {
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
