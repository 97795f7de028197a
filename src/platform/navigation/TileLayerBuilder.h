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
/// VoxeliseArea, BuildFromArea cuts the tile with one ring of cells around it out of one field
/// of the whole area, compacted and eroded once. Tiles voxelised apart overlap by their borders
/// (a 16-cell tile with 5-cell borders is a 26 x 26 field), so the second way does less than
/// half the voxel work; the border is wider than the erosion reaches (radius + 3), and the
/// layer split reads no further than the ring, so both give the same bytes.
///
/// Build and BuildFromArea only read the builder, so several threads may cut tiles at once,
/// each with its own Window.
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

    /// Voxelises, compacts and erodes tiles 0..tilesX-1 by 0..tilesZ-1 with one ring of cells
    /// around them as one field; false when Recast failed (logged).
    bool VoxeliseArea(const std::vector<WalkableBox>& boxes, int tilesX, int tilesZ);
    /// Build's layers of tile (tx, tz), cut into `window` out of the field VoxeliseArea made.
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

    /// Makes `window`'s field on its first use: room for a window's cells, and for as many
    /// spans as the whole area holds. False when out of memory.
    bool Reserve(Window& window) const;
    /// The tile's window of the area field, filled into `field`: its cells and spans, with the
    /// links that leave the window cut; false when it holds no span.
    bool Cut(int tx, int tz, rcCompactHeightfield& field) const;
    /// Splits `chf`, the tile with `border` cells around it, into stored layers.
    TileError Layers(rcCompactHeightfield& chf, int border, int tx, int tz, dtTileCacheCompressor& compressor,
                     std::vector<TileLayerData>& out) const;
    /// A stored layer's bounds in x and z ([0] x, [1] z): those Build's field gives, to the bit.
    void LayerBounds(int tx, int tz, float bmin[2], float bmax[2]) const;

    TileGrid grid_;
    Compact area_;
};

}  // namespace engine
