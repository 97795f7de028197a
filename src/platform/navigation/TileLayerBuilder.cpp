/*
 * Turns walkable boxes into compressed tile-cache layers by either of two routes, which share
 * Voxelise and Layers. Build voxelises a single tile with its border. The other route voxelises
 * bands of tile rows once and then copies a small window per tile out of them: PlanArea comes
 * first, then VoxeliseBand for the bands, then BuildFromArea with a reusable Window. Both routes
 * store the bounds that LayerBounds computes. A null TileError means success, and a tile with
 * nothing walkable succeeds without adding a layer.
 */
#include "platform/navigation/TileLayerBuilder.h"

#include <DetourAlloc.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct LayerSetFree {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

constexpr TileError kOutOfMemory = "out of memory for a tile heightfield";
constexpr TileError kRecastFailed = "Recast could not build the layers of a tile";

/// Cells [first, last] of one axis whose centres lie inside [lo, hi]; empty when first > last.
void CellRange(float lo, float hi, float origin, float cs, int count, int& first, int& last) {
    // The centre of cell i lies at origin + (i + 0.5) * cs, hence the half cell taken off. With
    // origin 0 and cs 0.3, the interval [1, 2] gives ceil(2.83) = 3 to floor(6.17) = 6, whose
    // centres are 1.05 and 1.95. An interval that falls between two centres gives first > last, so
    // the caller's loop does not run.
    first = std::max(0, static_cast<int>(std::ceil((lo - origin) / cs - 0.5f)));
    last = std::min(count - 1, static_cast<int>(std::floor((hi - origin) / cs - 0.5f)));
}

}  // namespace

void TileLayerBuilder::CompactFree::operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }

TileLayerBuilder::TileLayerBuilder(const TileGrid& grid) : grid_(grid) {}

TileLayerBuilder::~TileLayerBuilder() = default;

// A null result has two meanings, told apart by `error`: set when a step failed, null when no cell
// centre of the field lies under a box.
TileLayerBuilder::Compact TileLayerBuilder::Voxelise(const float bmin[3], int width, int height,
                                                     const std::vector<WalkableBox>& boxes, TileError& error) const {
    const TileGrid& g = grid_;
    const float bmax[3] = {bmin[0] + static_cast<float>(width) * g.cellSize, g.origin[1] + g.heightRange,
                           bmin[2] + static_cast<float>(height) * g.cellSize};
    // Set in advance so that the early returns up to the end of the marking loop report it.
    error = kOutOfMemory;
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, g.cellSize, g.cellHeight))
        return nullptr;

    // 1. Mark the cells under each box's top face.
    bool any = false;
    for (const WalkableBox& b : boxes) {
        if (b.maxX <= bmin[0] || b.minX >= bmax[0] || b.maxZ <= bmin[2] || b.minZ >= bmax[2]) continue;
        int x0, x1, z0, z1;
        CellRange(b.minX, b.maxX, bmin[0], g.cellSize, width, x0, x1);
        CellRange(b.minZ, b.maxZ, bmin[2], g.cellSize, height, z0, z1);
        const long top = std::lround((b.top - bmin[1]) / g.cellHeight);
        // The span is one height cell thick, from smax - 1 to smax, so smax must be at least 1 to
        // keep the unsigned lower end from wrapping. A top 1.0 above the field's floor with 0.2
        // high cells gives 5, a span from 4 to 5. Tops outside the range are moved to its nearest
        // end.
        const auto smax = static_cast<unsigned short>(std::clamp<long>(top, 1, RC_SPAN_MAX_HEIGHT));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                if (!rcAddSpan(&ctx, *solid, x, z, smax - 1, smax, RC_WALKABLE_AREA, g.walkableClimb)) return nullptr;
                any = true;
            }
    }
    error = nullptr;
    if (!any) return nullptr;

    // 2. Compact and erode by the agent radius.
    Compact chf(rcAllocCompactHeightfield());
    // Erosion treats the edge of the field like a wall. The border round a tile voxelised alone
    // takes up that false clearance, so it must be at least as wide as the walkable radius.
    if (!chf || !rcBuildCompactHeightfield(&ctx, g.walkableHeight, g.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, g.walkableRadius, *chf)) {
        error = kRecastFailed;
        return nullptr;
    }
    return chf;
}

// Layers are appended to `out`, whose earlier entries stay. The field is the tile plus its border
// on both sides: a tile of 48 cells with a border of 8 needs 64.
TileError TileLayerBuilder::Build(int tx, int tz, const std::vector<WalkableBox>& boxes,
                                  dtTileCacheCompressor& compressor, std::vector<TileLayerData>& out) const {
    const TileGrid& g = grid_;
    const int size = g.tileSize + 2 * g.borderSize;
    const float tileWorld = static_cast<float>(g.tileSize) * g.cellSize;
    const float border = static_cast<float>(g.borderSize) * g.cellSize;
    const float bmin[3] = {g.origin[0] + static_cast<float>(tx) * tileWorld - border, g.origin[1],
                           g.origin[2] + static_cast<float>(tz) * tileWorld - border};
    TileError error = nullptr;
    Compact chf = Voxelise(bmin, size, size, boxes, error);
    if (!chf) return error;
    return Layers(*chf, g.borderSize, tx, tz, compressor, out);
}

void TileLayerBuilder::LayerBounds(int tx, int tz, float bmin[2], float bmax[2]) const {
    // Build's field of the tile and its border, then Recast's cut of the border (in its order
    // of operations), so that a narrower window stores the same bits.
    const TileGrid& g = grid_;
    const int size = g.tileSize + 2 * g.borderSize;
    const float tileWorld = static_cast<float>(g.tileSize) * g.cellSize;
    const float border = static_cast<float>(g.borderSize) * g.cellSize;
    const float cut = static_cast<float>(g.borderSize) * g.cellSize;
    const float origin[2] = {g.origin[0], g.origin[2]};
    const int tile[2] = {tx, tz};
    for (int axis = 0; axis < 2; ++axis) {
        const float fieldMin = origin[axis] + static_cast<float>(tile[axis]) * tileWorld - border;
        const float fieldMax = fieldMin + static_cast<float>(size) * g.cellSize;
        // Taking the border off and adding it back need not return the exact starting float, so
        // shortening this sum could change the stored bits.
        bmin[axis] = fieldMin + cut;
        bmax[axis] = fieldMax - cut;
    }
}

// Drops the fields of an earlier plan, so the bands must be voxelised again afterwards. Needs at
// least one tile row.
void TileLayerBuilder::PlanArea(int tilesX, int tilesZ, int bands) {
    tilesX_ = tilesX;
    bands = std::clamp(bands, 1, tilesZ);
    bands_.clear();
    bands_.resize(static_cast<std::size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        Band& band = bands_[static_cast<std::size_t>(b)];
        // Whole-number division leaves no gap or overlap, and endRow is exclusive: 10 rows in 3
        // bands become 0-3, 3-6 and 6-10. As there are never more bands than rows, none is empty.
        band.firstRow = b * tilesZ / bands;
        band.endRow = (b + 1) * tilesZ / bands;
        // Nothing walkable lies outside the tiles, so the area's outer edges need only the
        // windows' ring: erosion sees an empty column there as it sees the field's edge. Where
        // two bands meet, each reaches over by the border tiles voxelised apart have.
        band.below = b == 0 ? kWindowBorder : grid_.borderSize;
        band.above = b == bands - 1 ? kWindowBorder : grid_.borderSize;
    }
}

// The last band also takes any row past the end, since the search stops there without testing its
// endRow.
int TileLayerBuilder::BandOf(int tz) const {
    int b = 0;
    while (b + 1 < bandCount() && tz >= bands_[static_cast<std::size_t>(b)].endRow) ++b;
    return b;
}

// Writes only its own band's field. If that stays null without an error, the rows hold nothing
// walkable, and BuildFromArea relies on this.
TileError TileLayerBuilder::VoxeliseBand(int index, const std::vector<WalkableBox>& boxes) {
    const TileGrid& g = grid_;
    Band& band = bands_[static_cast<std::size_t>(index)];
    const float bmin[3] = {g.origin[0] - static_cast<float>(kWindowBorder) * g.cellSize, g.origin[1],
                           g.origin[2] + static_cast<float>(band.firstRow * g.tileSize - band.below) * g.cellSize};
    const int rows = (band.endRow - band.firstRow) * g.tileSize + band.below + band.above;
    TileError error = nullptr;
    band.field = Voxelise(bmin, tilesX_ * g.tileSize + 2 * kWindowBorder, rows, boxes, error);
    return error;
}

// Allocates the window once, for reuse by later tiles. Its capacity comes from the fields present
// at this first call, so voxelise all bands before it and use a new window after another PlanArea.
// At least one band must have a field, which BuildFromArea checks. After a failure the window
// stays empty and the next call tries again.
bool TileLayerBuilder::Reserve(Window& window) const {
    if (window.field_) return true;
    const int size = grid_.tileSize + 2 * kWindowBorder;
    const rcCompactHeightfield* area = nullptr;
    std::size_t spans = 0;
    // The bands share one grid, so any field can supply the scalar values. A window never holds
    // more spans than the band it is cut from, so the largest span count is enough for all.
    for (const Band& b : bands_)
        if (b.field) area = b.field.get(), spans = std::max(spans, static_cast<std::size_t>(b.field->spanCount));
    Compact w(rcAllocCompactHeightfield());
    if (!w) return false;
    w->walkableHeight = area->walkableHeight;
    w->walkableClimb = area->walkableClimb;
    w->maxDistance = area->maxDistance;
    w->cs = area->cs;
    w->ch = area->ch;
    // These buffers must come from rcAlloc, because rcFreeCompactHeightfield releases them
    // together with the field.
    w->cells = static_cast<rcCompactCell*>(
        rcAlloc(sizeof(rcCompactCell) * static_cast<std::size_t>(size * size), RC_ALLOC_PERM));
    w->spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * spans, RC_ALLOC_PERM));
    w->areas = static_cast<unsigned char*>(rcAlloc(spans, RC_ALLOC_PERM));
    if (!w->cells || !w->spans || !w->areas) return false;
    window.field_ = std::move(w);
    return true;
}

// Overwrites the window with the tile's part of the band field; false when that part has no spans.
bool TileLayerBuilder::Cut(int tx, int tz, const Band& band, rcCompactHeightfield& field) const {
    const rcCompactHeightfield& a = *band.field;
    const int size = grid_.tileSize + 2 * kWindowBorder;
    // In x the field and the window both start kWindowBorder before their first tile, so the
    // borders cancel. In z the field starts `below` cells early, which must be no less than
    // kWindowBorder or z0 turns negative in the band's first row.
    const int x0 = tx * grid_.tileSize, z0 = (tz - band.firstRow) * grid_.tileSize + band.below - kWindowBorder;
    rcCompactHeightfield* w = &field;
    w->width = w->height = size;
    // Near enough for Recast; the stored layers take their bounds from LayerBounds.
    w->bmin[0] = a.bmin[0] + static_cast<float>(x0) * a.cs;
    w->bmin[1] = a.bmin[1];
    w->bmin[2] = a.bmin[2] + static_cast<float>(z0) * a.cs;
    w->bmax[0] = w->bmin[0] + static_cast<float>(size) * a.cs;
    w->bmax[1] = a.bmax[1];
    w->bmax[2] = w->bmin[2] + static_cast<float>(size) * a.cs;

    // The spans of one row of the window are consecutive in the area field (an empty column
    // holds none and names index 0): each row is copied in one piece. A link names the span's
    // index within its neighbour column, so it stays right as long as that column is in the
    // window too; the links of the window's outermost columns that point out of it are cut.
    unsigned next = 0;
    for (int z = 0; z < size; ++z) {
        const rcCompactCell* from = &a.cells[x0 + (z0 + z) * a.width];
        rcCompactCell* cells = &w->cells[z * size];
        // Empty columns are trimmed from both ends because their index 0 says nothing about where
        // the row's spans start or stop.
        int left = 0, right = size - 1;
        while (left < size && from[left].count == 0) ++left;
        while (right > left && from[right].count == 0) --right;
        const unsigned first = left < size ? from[left].index : 0;
        const unsigned end = left < size ? from[right].index + from[right].count : 0;
        for (int x = 0; x < size; ++x) {
            // Moves the index from the area's span array to the window's: if the row starts at
            // span 40 and 12 spans are already copied, index 43 becomes 43 - 40 + 12 = 15.
            cells[x].index = from[x].count ? from[x].index - first + next : 0;
            cells[x].count = from[x].count;
        }
        if (end == first) continue;
        std::copy(a.spans + first, a.spans + end, w->spans + next);
        std::copy(a.areas + first, a.areas + end, w->areas + next);
        next += end - first;
    }
    if (next == 0) return false;
    w->spanCount = static_cast<int>(next);
    // Recast finds a neighbour by its column position, so a link left pointing outwards would make
    // it read a cell beyond the window or in the wrong row.
    const auto cut = [&](int x, int z, int dir) {
        const rcCompactCell& cell = w->cells[x + z * size];
        for (unsigned i = 0; i < cell.count; ++i) rcSetCon(w->spans[cell.index + i], dir, RC_NOT_CONNECTED);
    };
    for (int i = 0; i < size; ++i) {
        cut(0, i, 0), cut(size - 1, i, 2);  // dir 0 is -x, 2 is +x
        cut(i, 0, 3), cut(i, size - 1, 1);  // dir 3 is -z, 1 is +z
    }
    return true;
}

// Reads the bands without changing them; the working state is in `window`, which the next tile
// overwrites.
TileError TileLayerBuilder::BuildFromArea(int tx, int tz, Window& window, dtTileCacheCompressor& compressor,
                                          std::vector<TileLayerData>& out) const {
    const Band& band = bands_[static_cast<std::size_t>(BandOf(tz))];
    if (!band.field) return nullptr;  // nothing walkable in these rows
    if (!Reserve(window)) return kOutOfMemory;
    if (!Cut(tx, tz, band, *window.field_)) return nullptr;
    return Layers(*window.field_, kWindowBorder, tx, tz, compressor, out);
}

TileError TileLayerBuilder::Layers(rcCompactHeightfield& chf, int border, int tx, int tz,
                                   dtTileCacheCompressor& compressor, std::vector<TileLayerData>& out) const {
    // 3. Split into layers, one compressed tile-cache layer per Recast layer.
    rcContext ctx(false);
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetFree> lset(rcAllocHeightfieldLayerSet());
    // Recast strips `border` cells from each side, so both routes end up with layers of tileSize
    // cells.
    if (!lset || !rcBuildHeightfieldLayers(&ctx, chf, border, grid_.walkableHeight, *lset)) return kRecastFailed;
    float bmin[2], bmax[2];
    LayerBounds(tx, tz, bmin, bmax);
    for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        // Only the height bounds come from Recast. Those in x and z are replaced, since a window's
        // own bounds are approximate; index 1 of the local arrays is z.
        header.bmin[0] = bmin[0], header.bmin[1] = layer.bmin[1], header.bmin[2] = bmin[1];
        header.bmax[0] = bmax[0], header.bmax[1] = layer.bmax[1], header.bmax[2] = bmax[1];
        // The header keeps cell counts and limits in single bytes, so a tile may not be wider than
        // 255 cells.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        TileLayerData d;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &d.data, &d.size)))
            return "could not store a tile layer";
        // From here the caller owns the data. If a later layer fails, the ones already added stay
        // in `out` and still have to be freed.
        out.push_back(d);
    }
    return nullptr;
}

// The data was allocated by Detour, so it goes back through dtFree. Clearing the list makes a
// second call harmless; entries whose data now belongs to someone else must be removed beforehand.
void TileLayerBuilder::Free(std::vector<TileLayerData>& layers) {
    for (TileLayerData& d : layers) dtFree(d.data);
    layers.clear();
}

}  // namespace engine
