/*
 * Asks the navigation mesh for a path from each runner still in play and checks where that path
 * ends. Computer runners are tried first, then the player's, and the first success ends the
 * search. Without a baked mesh the answer is false.
 */
#include "game/characters/RunnerReach.h"

#include <cmath>
#include <vector>

#include "game/characters/AIComponent.h"
#include "game/characters/PlayerControls.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"

namespace {

bool PathEndsOnTile(const engine::NavigationWorld& nav, engine::Vector3 from, engine::Vector3 centre,
                    engine::Vector3 halfSize, std::vector<engine::Vector3>& corners) {
    if (!nav.FindPath(from, centre, corners) || corners.empty()) return false;
    const engine::Vector3 end = corners.back();
    // Finding a path is not enough, its last corner must lie on the tile: with the centre at x = 3
    // and a half size of 0.5, an end at 3.4 counts and 3.6 does not.
    return std::abs(end.x - centre.x) <= halfSize.x && std::abs(end.z - centre.z) <= halfSize.z;
}

}  // namespace

namespace RunnerReach {

bool AnyRunnerReaches(const engine::World& world, engine::Vector3 tileCentre, engine::Vector3 halfSize) {
    const engine::NavigationWorld* nav = world.FindService<engine::NavigationWorld>();
    if (!nav || !nav->isBaked()) return false;
    std::vector<engine::Vector3> corners;
    for (const AIComponent* runner : world.FindObjectsOfType<AIComponent>())
        if (!runner->caught &&
            PathEndsOnTile(*nav, runner->gameObject().position(), tileCentre, halfSize, corners))
            return true;
    const PlayerControls* player = world.FindObjectOfType<PlayerControls>();
    return player && !player->isNeighbor && !player->caught &&
           PathEndsOnTile(*nav, player->gameObject().position(), tileCentre, halfSize, corners);
}

}  // namespace RunnerReach
