/*
 * Brings the player's runner back by choosing a spot from the current positions, handing it to the
 * runner's controls and then telling the Neighbor to spare that runner. A free safe zone is
 * preferred, and the open floor is searched only when there is none. The choice changes nothing,
 * so a revive that finds no spot leaves the match as it was.
 */
#include "game/characters/RunnerRevival.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/GridManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlaneDistance.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

PlayerControls* PlayersRunner(const GridManager& grid) {
    if (grid.playerType != PlayerType::Runner) return nullptr;
    PlayerControls* player = grid.world().FindObjectOfType<PlayerControls>();
    return player && !player->isNeighbor ? player : nullptr;
}

std::optional<RunnerRevival::Spot> NearestFreeZone(const GridManager& grid, engine::Vector3 from) {
    std::optional<RunnerRevival::Spot> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (Safezone* zone : grid.safezoneBeh) {
        if (!zone || !zone->IsFree()) continue;
        const engine::Vector3 at = zone->gameObject().position();
        // The strict comparison keeps the earlier zone on a tie: distances 3, 2, 2 choose the
        // second.
        if (const float d = PlaneDistance(from, at); d < bestDistance) {
            bestDistance = d;
            best = RunnerRevival::Spot{at, zone};
        }
    }
    return best;
}

bool Taken(engine::Vector3 tile, float halfTile, const std::vector<engine::Vector3>& others) {
    for (const engine::Vector3& o : others)
        if (PlaneDistance(tile, o) < halfTile) return true;
    return false;
}

std::optional<RunnerRevival::Spot> FarthestFreeTile(const GridManager& grid, std::optional<engine::Vector3> neighbor,
                                                    const std::vector<engine::Vector3>& others) {
    // The longer side sets the radius: with tileB 2 by 1 in x and z it is 1, and a character
    // nearer than that to the centre blocks the tile.
    const float halfTile = 0.5f * std::max(grid.tileB.x, grid.tileB.z);
    std::optional<RunnerRevival::Spot> best;
    // Starts below zero so that a distance of 0 can still win. Without a neighbor every tile
    // measures 0, and the first free one is chosen.
    float bestDistance = -1;
    for (const TileBehavior* tile : grid.Tiles) {
        if (!tile) continue;
        const engine::Vector3 at = tile->gameObject().position();
        if (Taken(at, halfTile, others)) continue;
        const float d = neighbor ? PlaneDistance(at, *neighbor) : 0.0f;
        if (d > bestDistance) {
            bestDistance = d;
            best = RunnerRevival::Spot{at, nullptr};
        }
    }
    return best;
}

/// Where every other character stands: the computer runners still in play and the Neighbor.
std::vector<engine::Vector3> OtherCharacters(const GridManager& grid) {
    std::vector<engine::Vector3> at;
    // Caught runners are left out, so they do not block a tile.
    for (const AIComponent* runner : grid.world().FindObjectsOfType<AIComponent>())
        if (!runner->caught) at.push_back(runner->gameObject().position());
    if (const EnemyAI* neighbor = grid.world().FindObjectOfType<EnemyAI>()) at.push_back(neighbor->gameObject().position());
    return at;
}

}  // namespace

// Tells only that there is a runner to bring back; Revive can still return false when no spot is
// free.
bool RunnerRevival::CanRevive(const GridManager& grid) { return PlayersRunner(grid) != nullptr; }

std::optional<RunnerRevival::Spot> RunnerRevival::ChooseSpot(const GridManager& grid, engine::Vector3 from,
                                                             std::optional<engine::Vector3> neighbor,
                                                             const std::vector<engine::Vector3>& others) {
    if (auto zone = NearestFreeZone(grid, from)) return zone;
    return FarthestFreeTile(grid, neighbor, others);
}

bool RunnerRevival::Revive(GridManager& grid) {
    PlayerControls* player = PlayersRunner(grid);
    if (!player) return false;
    EnemyAI* neighbor = grid.world().FindObjectOfType<EnemyAI>();
    std::optional<engine::Vector3> threat;
    if (neighbor) threat = neighbor->gameObject().position();
    const std::optional<Spot> spot = ChooseSpot(grid, player->gameObject().position(), threat, OtherCharacters(grid));
    if (!spot) {
        engine::Log::Warning("Revive: no free safe zone or floor tile to bring the runner back on");
        return false;
    }
    player->Revive(spot->position, spot->zone);
    // Follows the move, so the runner already stands at its new spot when the Neighbor is told.
    if (neighbor) neighbor->Spare(player->gameObject(), kSpareSeconds);
    engine::Log::Info(std::string("Revived: the runner is back ") + (spot->zone ? "in a safe zone" : "on the open floor"));
    return true;
}
