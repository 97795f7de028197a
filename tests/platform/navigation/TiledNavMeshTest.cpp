#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourTileCache.h>

#include <string>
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

/// Every stored tile layer and every mesh tile, as bytes, in the library's order.
std::vector<std::string> Tiles(const TiledNavMesh& mesh) {
    std::vector<std::string> out;
    const dtTileCache& cache = *mesh.tileCache();
    for (int i = 0; i < cache.getTileCount(); ++i)
        if (const dtCompressedTile* t = cache.getTile(i); t->header) out.push_back(Bytes(t->data, t->dataSize));
    const dtNavMesh& nav = *mesh.navMesh();
    for (int i = 0; i < nav.getMaxTiles(); ++i)
        if (const dtMeshTile* t = nav.getTile(i); t->header)
            out.push_back(Bytes(reinterpret_cast<const unsigned char*>(t->verts),
                                t->header->vertCount * 3 * static_cast<int>(sizeof(float))) +
                          Bytes(reinterpret_cast<const unsigned char*>(t->polys),
                                t->header->polyCount * static_cast<int>(sizeof(dtPoly))));
    return out;
}

TEST(TiledNavMeshTest, TilesCutFromOneAreaFieldAreTheBytesOfTilesVoxelisedApart) {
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
        NavMeshBuildSettings once = apart;
        once.voxeliseAreaOnce = true;
        TiledNavMesh a, b;
        ASSERT_TRUE(a.Build(Arena(c.half), apart));
        ASSERT_TRUE(b.Build(Arena(c.half), once));
        const auto tilesApart = Tiles(a), tilesOnce = Tiles(b);
        ASSERT_GE(tilesApart.size(), static_cast<std::size_t>(a.tileCount())) << "layers and mesh tiles";
        ASSERT_EQ(tilesOnce.size(), tilesApart.size());
        for (std::size_t i = 0; i < tilesApart.size(); ++i) EXPECT_EQ(tilesOnce[i], tilesApart[i]) << "tile " << i;
    }
}

}  // namespace
