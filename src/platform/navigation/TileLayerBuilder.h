#pragma once

#include <vector>

#include "platform/navigation/WalkableBox.h"

struct dtTileCacheCompressor;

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

/// Turns the walkable boxes overlapping one tile into its tile-cache layers with Recast:
/// each box marks the cells whose centres lie inside it at its top height, then the field is
/// compacted, eroded by the agent radius and split into layers.
class TileLayerBuilder {
public:
    explicit TileLayerBuilder(const TileGrid& grid) : grid_(grid) {}

    /// Appends the layers of tile (tx, tz) to `out`; false when Recast failed (logged).
    /// A tile without walkable cells has no layers.
    bool Build(int tx, int tz, const std::vector<WalkableBox>& boxes, dtTileCacheCompressor& compressor,
               std::vector<TileLayerData>& out) const;

    /// Frees layer data not handed to a tile cache.
    static void Free(std::vector<TileLayerData>& layers);

private:
    TileGrid grid_;
};

}  // namespace engine
