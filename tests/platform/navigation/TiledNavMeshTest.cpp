#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/navigation/TiledNavMesh.h"

namespace {

using engine::NavMeshBuildSettings;
using engine::TiledNavMesh;
using engine::WalkableBox;

/// An arena of 1 x 1 floor cells from -half to half with a scatter of holes, a raised safe
/// zone, a lower step and a strip leaving one side: edges that fall on tile edges and inside
/// tiles, open and closed, at three heights.
std::vector<WalkableBox> Arena(int half) {
    std::vector<WalkableBox> boxes;
    for (int c = -half; c <= half; ++c)
        for (int r = -half; r <= half; ++r) {
            if ((c * 7 + r * 13 + 100) % 17 == 0 && c != -half && r != -half) continue;  // a hole
            const auto x = static_cast<float>(c), z = static_cast<float>(r);
            float top = 0.1f;
            if (c == 2 && r == 3) top = 0.3f;   // a safe zone
            if (c == -4 && r == 1) top = 0.0f;  // a step down
            boxes.push_back({x - 0.5f, x + 0.5f, z - 0.5f, z + 0.5f, top});
        }
    for (int i = 1; i <= 3; ++i) {
        const auto out = static_cast<float>(half + 1);
        boxes.push_back({out - 0.5f, out + 0.5f, static_cast<float>(i) - 0.5f, static_cast<float>(i) + 0.5f, 0.1f});
    }
    return boxes;
}

std::string Bytes(const unsigned char* data, int size) {
    return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
}

/// Every mesh tile (its polygons, links to its neighbours' slots and all), as bytes, by slot.
std::vector<std::string> MeshTiles(const dtNavMesh& nav) {
    std::vector<std::string> out;
    for (int i = 0; i < nav.getMaxTiles(); ++i)
        if (const dtMeshTile* t = nav.getTile(i); t->header) out.push_back(Bytes(t->data, t->dataSize));
    return out;
}

/// Every stored tile layer and every mesh tile, as bytes, in the library's order.
std::vector<std::string> Tiles(const TiledNavMesh& mesh) {
    std::vector<std::string> out;
    const dtTileCache& cache = *mesh.tileCache();
    for (int i = 0; i < cache.getTileCount(); ++i)
        if (const dtCompressedTile* t = cache.getTile(i); t->header) out.push_back(Bytes(t->data, t->dataSize));
    const auto meshTiles = MeshTiles(*mesh.navMesh());
    out.insert(out.end(), meshTiles.begin(), meshTiles.end());
    return out;
}

/// The mesh tiles the tile cache itself builds from the stored layers, tile by tile in rows,
/// into a mesh of their own.
std::vector<std::string> MeshTilesOfTheTileCache(const TiledNavMesh& mesh) {
    // Building into another mesh leaves the cache as it was (it only resets its allocator).
    auto& cache = const_cast<dtTileCache&>(*mesh.tileCache());
    int tilesX = 0, tilesZ = 0;
    for (int i = 0; i < cache.getTileCount(); ++i)
        if (const dtCompressedTile* t = cache.getTile(i); t->header)
            tilesX = std::max(tilesX, t->header->tx + 1), tilesZ = std::max(tilesZ, t->header->ty + 1);
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> nav(dtAllocNavMesh(), dtFreeNavMesh);
    if (!nav || dtStatusFailed(nav->init(mesh.navMesh()->getParams()))) return {};
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx)
            if (dtStatusFailed(cache.buildNavMeshTilesAt(tx, tz, nav.get()))) return {};
    return MeshTiles(*nav);
}

TEST(TiledNavMeshTest, TilesBuiltOnAnyThreadsAreTheBytesTheTileCacheBuildsFromTilesVoxelisedApart) {
    struct Case {
        int half, tileSize;
        float cellSize, agentRadius;
    } cases[] = {
        {10, 16, 0.2f, 0.3f}, {10, 24, 0.2f, 0.3f}, {10, 8, 0.2f, 0.3f},
        {5, 16, 0.2f, 0.3f},  {10, 16, 0.1f, 0.3f}, {10, 16, 0.2f, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "arena " << 2 * c.half + 1 << ", tiles of " << c.tileSize << " cells of "
                                        << c.cellSize << ", radius " << c.agentRadius);
        NavMeshBuildSettings apart;
        apart.tileSize = c.tileSize;
        apart.cellSize = c.cellSize;
        apart.agentRadius = c.agentRadius;
        apart.voxeliseAreaOnce = false;
        apart.bakeThreads = 1;
        TiledNavMesh a;
        ASSERT_TRUE(a.Build(Arena(c.half), apart));
        const auto tilesApart = Tiles(a);
        ASSERT_GE(tilesApart.size(), static_cast<std::size_t>(a.tileCount())) << "layers and mesh tiles";
        EXPECT_EQ(MeshTiles(*a.navMesh()), MeshTilesOfTheTileCache(a)) << "mesh tiles built apart from the cache";
        // One area field; bands of rows split unevenly (3 threads); more threads than rows.
        for (const auto& [once, threads] : {std::pair{true, 1}, {true, 3}, {true, 12}, {false, 3}}) {
            SCOPED_TRACE(testing::Message() << (once ? "area fields" : "apart") << " on " << threads << " threads");
            NavMeshBuildSettings other = apart;
            other.voxeliseAreaOnce = once;
            other.bakeThreads = threads;
            TiledNavMesh b;
            ASSERT_TRUE(b.Build(Arena(c.half), other));
            const auto tiles = Tiles(b);
            ASSERT_EQ(tiles.size(), tilesApart.size());
            for (std::size_t i = 0; i < tilesApart.size(); ++i) EXPECT_EQ(tiles[i], tilesApart[i]) << "tile " << i;
        }
    }
}

}  // namespace
