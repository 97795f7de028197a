#pragma once

namespace engine {

/// How NavigationWorld::Bake voxelises the walkable boxes and sizes the runtime structures.
/// Changes take effect at the next Bake. Distances in world units (metres).
struct NavMeshBuildSettings {
    /// Voxel size in the ground plane. The walkable area is resolved to this grid; a source whose
    /// edges fall on the grid (1 m floor cells at 0.2) is voxelised exactly. [Limit: > 0]
    float cellSize = 0.2f;
    /// Voxel size in height. [Limit: > 0]
    float cellHeight = 0.1f;
    /// Clearance kept from every edge of the walkable area (walls, holes, the outer rim), rounded
    /// up to whole cells: 0.3 at cell size 0.2 keeps 0.4. Obstacles are grown by the same amount.
    /// [Limit: >= 0]
    float agentRadius = 0.3f;
    /// Free height an agent needs above the floor. [Limit: > 0]
    float agentHeight = 1.8f;
    /// Largest step between neighbouring walkable boxes that agents still walk over. [Limit: >= 0]
    float agentMaxClimb = 0.3f;
    /// Side of one tile in cells. A toggled obstacle rebuilds the tiles it touches, so smaller
    /// tiles make toggles cheaper and the bake a little dearer. [Limit: 8 to 255]
    int tileSize = 16;
    /// Voxelise, compact and erode the whole walkable area once and cut each tile out of that
    /// field, instead of voxelising every tile with its overlapping border on its own. Both
    /// give the same mesh; the area field does less than half the voxel work of 16-cell tiles
    /// (false is the older way, kept to measure against). Toggles are not affected: they
    /// rebuild from the stored tile layers either way.
    bool voxeliseAreaOnce = true;
    /// Threads a bake builds its tiles on (the calling one among them); 0 takes the machine's
    /// cores, up to 4. Every count gives the same mesh to the byte: the tiles are handed to the
    /// tile cache and the mesh in tile order once all are built. [Limit: 0 to 64]
    int bakeThreads = 0;
    /// Largest number of tiles a bake may make; a bigger area is refused. [Limit: >= 1]
    int maxTiles = 1024;
    /// Obstacles that can be enabled at the same time. [Limit: 1 to 65535]
    int maxObstacles = 256;
    /// Agents that can be on the mesh at the same time. [Limit: >= 1]
    int maxAgents = 64;
    /// Largest agent radius the crowd plans for; also how far an agent whose floor was rebuilt
    /// under it is moved back onto the mesh (twice this). [Limit: > 0]
    float maxAgentRadius = 1.0f;
};

}  // namespace engine
