#include "platform/navigation/TileLayerBuilder.h"

#include <DetourAlloc.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Log.h"

namespace engine {
namespace {

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetFree {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

/// Cells [first, last] of one axis whose centres lie inside [lo, hi]; empty when first > last.
void CellRange(float lo, float hi, float origin, float cs, int count, int& first, int& last) {
    first = std::max(0, static_cast<int>(std::ceil((lo - origin) / cs - 0.5f)));
    last = std::min(count - 1, static_cast<int>(std::floor((hi - origin) / cs - 0.5f)));
}

}  // namespace

bool TileLayerBuilder::Build(int tx, int tz, const std::vector<WalkableBox>& boxes, dtTileCacheCompressor& compressor,
                             std::vector<TileLayerData>& out) const {
    const TileGrid& g = grid_;
    const int size = g.tileSize + 2 * g.borderSize;
    const float tileWorld = static_cast<float>(g.tileSize) * g.cellSize;
    const float border = static_cast<float>(g.borderSize) * g.cellSize;
    const float bmin[3] = {g.origin[0] + static_cast<float>(tx) * tileWorld - border, g.origin[1],
                           g.origin[2] + static_cast<float>(tz) * tileWorld - border};
    const float bmax[3] = {bmin[0] + static_cast<float>(size) * g.cellSize, g.origin[1] + g.heightRange,
                           bmin[2] + static_cast<float>(size) * g.cellSize};

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, g.cellSize, g.cellHeight)) {
        Log::Error("NavigationWorld: out of memory for a tile heightfield");
        return false;
    }

    // 1. Mark the cells under each box's top face.
    bool any = false;
    for (const WalkableBox& b : boxes) {
        if (b.maxX <= bmin[0] || b.minX >= bmax[0] || b.maxZ <= bmin[2] || b.minZ >= bmax[2]) continue;
        int x0, x1, z0, z1;
        CellRange(b.minX, b.maxX, bmin[0], g.cellSize, size, x0, x1);
        CellRange(b.minZ, b.maxZ, bmin[2], g.cellSize, size, z0, z1);
        const long top = std::lround((b.top - bmin[1]) / g.cellHeight);
        const auto smax = static_cast<unsigned short>(std::clamp<long>(top, 1, RC_SPAN_MAX_HEIGHT));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                if (!rcAddSpan(&ctx, *solid, x, z, smax - 1, smax, RC_WALKABLE_AREA, g.walkableClimb)) return false;
                any = true;
            }
    }
    if (!any) return true;

    // 2. Compact, erode by the agent radius, split into layers.
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetFree> lset(rcAllocHeightfieldLayerSet());
    if (!chf || !lset || !rcBuildCompactHeightfield(&ctx, g.walkableHeight, g.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, g.walkableRadius, *chf) ||
        !rcBuildHeightfieldLayers(&ctx, *chf, g.borderSize, g.walkableHeight, *lset)) {
        Log::Error("NavigationWorld: Recast could not build the layers of a tile");
        return false;
    }

    // 3. One compressed tile-cache layer per Recast layer.
    for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        TileLayerData d;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &d.data,
                                                 &d.size))) {
            Log::Error("NavigationWorld: could not store a tile layer");
            return false;
        }
        out.push_back(d);
    }
    return true;
}

void TileLayerBuilder::Free(std::vector<TileLayerData>& layers) {
    for (TileLayerData& d : layers) dtFree(d.data);
    layers.clear();
}

}  // namespace engine
