// A bare DetourTileCache on a copy of a match's navigation mesh that is given the match's
// obstacle changes (added, removed, flushed) in the order the match gave them, so it rebuilds
// the same tiles around the same obstacles: the tile cache's work of a safe zone taken or left,
// without any of our code around it. The copy starts from the match's stored tile layers and
// the obstacles cut in at that moment (untimed), into a navigation mesh of its own.
#pragma once

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/navigation/TiledNavMesh.h"

namespace benchsupport {

/// What a navigation mesh holds, to tell two meshes that were given the same changes apart.
struct MeshCounts {
    long tileSalts = 0;  ///< each rebuilt tile's salt goes up by one (its slot is reused)
    long polygons = 0;
};

inline MeshCounts Count(const dtNavMesh& mesh) {
    MeshCounts c;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile->header) {
            c.tileSalts += tile->salt;
            c.polygons += tile->header->polyCount;
        }
    return c;
}

class BareTileCacheReplay {
public:
    explicit BareTileCacheReplay(const engine::TiledNavMesh& source) {
        const dtTileCache& from = *source.tileCache();
        const dtNavMesh& fromMesh = *source.navMesh();
        if (dtStatusFailed(navMesh_->init(fromMesh.getParams())) ||
            dtStatusFailed(cache_->init(from.getParams(), &source.allocator(), &source.compressor(),
                                        &source.meshProcess())))
            return;
        CopyTiles(from);
        CopyObstacles(from);
        Flush();
        // Every tile, not only those under an obstacle, so the copy holds the whole mesh.
        for (const auto& [x, y] : columns_) cache_->buildNavMeshTilesAt(x, y, navMesh_.get());
        ready_ = true;
    }
    BareTileCacheReplay(const BareTileCacheReplay&) = delete;
    BareTileCacheReplay& operator=(const BareTileCacheReplay&) = delete;

    /// False when the copy could not be made (a measurement is then refused).
    bool ready() const { return ready_; }

    /// The match's obstacle `matchRef` was queued with the shape `ob`.
    void Add(const dtTileCacheObstacle& ob, unsigned matchRef) {
        dtObstacleRef ref = 0;
        if (ob.type == DT_OBSTACLE_CYLINDER) {
            cache_->addObstacle(ob.cylinder.pos, ob.cylinder.radius, ob.cylinder.height, &ref);
        } else if (ob.type == DT_OBSTACLE_BOX) {
            cache_->addBoxObstacle(ob.box.bmin, ob.box.bmax, &ref);
        } else {
            // The library keeps cos and sin of the heading halved: rotAux = (-sin y, cos y) / 2.
            const float yaw = std::atan2(-ob.orientedBox.rotAux[0], ob.orientedBox.rotAux[1]);
            cache_->addBoxObstacle(ob.orientedBox.center, ob.orientedBox.halfExtents, yaw, &ref);
        }
        refs_[matchRef] = ref;
    }
    void Remove(unsigned matchRef) {
        const auto it = refs_.find(matchRef);
        if (it == refs_.end()) return;
        cache_->removeObstacle(it->second);
        refs_.erase(it);
    }
    /// Rebuilds the touched tiles, as the match's flush does.
    void Flush() {
        bool upToDate = false;
        while (!upToDate)
            if (dtStatusFailed(cache_->update(0, navMesh_.get(), &upToDate))) break;
    }

    const dtNavMesh& navMesh() const { return *navMesh_; }

private:
    void CopyTiles(const dtTileCache& from) {
        for (int i = 0; i < from.getTileCount(); ++i) {
            const dtCompressedTile* tile = from.getTile(i);
            if (!tile->header) continue;
            std::vector<unsigned char>& data = layers_.emplace_back(tile->data, tile->data + tile->dataSize);
            cache_->addTile(data.data(), tile->dataSize, 0, nullptr);  // the layers stay ours
            const std::pair<int, int> column{tile->header->tx, tile->header->ty};
            if (std::find(columns_.begin(), columns_.end(), column) == columns_.end()) columns_.push_back(column);
        }
    }
    void CopyObstacles(const dtTileCache& from) {
        for (int i = 0; i < from.getObstacleCount(); ++i) {
            const dtTileCacheObstacle* ob = from.getObstacle(i);
            if (ob->state == DT_OBSTACLE_PROCESSED || ob->state == DT_OBSTACLE_PROCESSING)
                Add(*ob, from.getObstacleRef(ob));
        }
    }

    std::vector<std::vector<unsigned char>> layers_;  ///< the copied layers; the cache points into them
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> navMesh_{dtAllocNavMesh(), dtFreeNavMesh};
    std::unique_ptr<dtTileCache, void (*)(dtTileCache*)> cache_{dtAllocTileCache(), dtFreeTileCache};
    std::vector<std::pair<int, int>> columns_;
    std::unordered_map<unsigned, dtObstacleRef> refs_;  ///< the copy's obstacle of each of the match's
    bool ready_ = false;
};

}  // namespace benchsupport
