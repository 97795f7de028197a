#pragma once

#include <memory>
#include <vector>

#include "platform/navigation/WalkableBox.h"

struct dtTileCacheCompressor;
struct rcCompactHeightfield;

namespace engine {

/// Voxel sizes of one bake, in cells, worked out once from NavMeshBuildSettings.
struct TileGrid {
    float origin[3] = {0, 0, 0};  ///< minimum corner of tile (0, 0)
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int tileSize = 24;        ///< cells per tile side
    int borderSize = 5;       ///< cells added around a tile so erosion matches across tile edges
    int walkableHeight = 18;  ///< cells
    int walkableClimb = 3;    ///< cells
    int walkableRadius = 2;   ///< cells
    float heightRange = 10;   ///< world height covered above origin[1]
};

/// One compressed tile-cache layer, owned by whoever holds it until handed to the tile cache.
struct TileLayerData {
    unsigned char* data = nullptr;
    int size = 0;
};

/// What a tile's build failed at, for the caller to log (the tile work runs on several threads
/// and logs nothing itself); null when it succeeded.
using TileError = const char*;

/// Turns the walkable boxes into tile-cache layers with Recast: each box marks the cells whose
/// centres lie inside it at its top height, then the field is compacted, eroded by the agent
/// radius and split into one tile's layers.
///
/// Two ways to the same layers: Build voxelises one tile with its border on its own; after
/// PlanArea and VoxeliseBand, BuildFromArea cuts the tile with one ring of cells around it out
/// of a field of whole rows of tiles (one field of the whole area on one thread), compacted and
/// eroded once. Tiles voxelised apart overlap by their borders (a 16-cell tile with 5-cell
/// borders is a 26 x 26 field), so the second way does less than half the voxel work; the
/// border is wider than the erosion reaches (radius + 3), and the layer split reads no further
/// than the ring, so both give the same bytes. Bands of rows overlap by that border too.
///
/// Build, BuildFromArea and VoxeliseBand (of distinct bands) only read what the others write,
/// so several threads may run them at once, each cutting tiles into its own Window.
class TileLayerBuilder {
    struct CompactFree {
        void operator()(rcCompactHeightfield* p) const;
    };
    using Compact = std::unique_ptr<rcCompactHeightfield, CompactFree>;

public:
    /// Room for one tile's window of the area field, made on first use and reused for every
    /// tile cut into it.
    class Window {
    private:
        friend class TileLayerBuilder;
        Compact field_;
    };

    explicit TileLayerBuilder(const TileGrid& grid);
    ~TileLayerBuilder();
    TileLayerBuilder(const TileLayerBuilder&) = delete;
    TileLayerBuilder& operator=(const TileLayerBuilder&) = delete;

    /// Appends the layers of tile (tx, tz) to `out`. A tile without walkable cells has no layers.
    TileError Build(int tx, int tz, const std::vector<WalkableBox>& boxes, dtTileCacheCompressor& compressor,
                    std::vector<TileLayerData>& out) const;

    /// Splits tiles 0..tilesX-1 by 0..tilesZ-1 into `bands` fields of whole rows of tiles (fewer
    /// when there are fewer rows), to be voxelised by VoxeliseBand.
    void PlanArea(int tilesX, int tilesZ, int bands);
    int bandCount() const { return static_cast<int>(bands_.size()); }
    /// The band that holds row `tz` of tiles (one PlanArea made).
    int BandOf(int tz) const;
    /// Voxelises, compacts and erodes band `band`: its rows of tiles with one ring of cells
    /// around the area and Build's border where it meets another band.
    TileError VoxeliseBand(int band, const std::vector<WalkableBox>& boxes);
    /// Build's layers of tile (tx, tz), cut into `window` out of its band's field.
    TileError BuildFromArea(int tx, int tz, Window& window, dtTileCacheCompressor& compressor,
                            std::vector<TileLayerData>& out) const;

    /// Frees layer data not handed to a tile cache.
    static void Free(std::vector<TileLayerData>& layers);

private:
    /// The compacted, eroded field of `width` x `height` cells from `bmin`; null when there is
    /// nothing walkable in it or Recast failed (`error` then set).
    Compact Voxelise(const float bmin[3], int width, int height, const std::vector<WalkableBox>& boxes,
                     TileError& error) const;
    /// Cells of the area field around a tile in its window. The field is eroded already, and
    /// Recast's layer split reads a tile's own cells and their direct neighbours only, so one
    /// ring gives the layers Build's whole border gives, for 18 x 18 cells instead of 26 x 26.
    static constexpr int kWindowBorder = 1;

    /// A field of rows [firstRow, endRow) of tiles with `below` and `above` rows of cells
    /// around them.
    struct Band {
        int firstRow = 0, endRow = 0;
        int below = 0, above = 0;
        Compact field;
    };

    /// Makes `window`'s field on its first use: room for a window's cells, and for as many
    /// spans as the largest band holds. False when out of memory.
    bool Reserve(Window& window) const;
    /// The tile's window of its band's field, filled into `field`: its cells and spans, with
    /// the links that leave the window cut; false when it holds no span.
    bool Cut(int tx, int tz, const Band& band, rcCompactHeightfield& field) const;
    /// Splits `chf`, the tile with `border` cells around it, into stored layers.
    TileError Layers(rcCompactHeightfield& chf, int border, int tx, int tz, dtTileCacheCompressor& compressor,
                     std::vector<TileLayerData>& out) const;
    /// A stored layer's bounds in x and z ([0] x, [1] z): those Build's field gives, to the bit.
    void LayerBounds(int tx, int tz, float bmin[2], float bmax[2]) const;

    TileGrid grid_;
    int tilesX_ = 0;
    std::vector<Band> bands_;
};

}  // namespace engine
