#pragma once

#include "platform/math/Vector3.h"

namespace engine {
class World;
}

/// Whether a runner still in play can walk to a floor tile on the navigation mesh now.
///
/// The runners asked are the computer runners not caught and the player's runner when the
/// player plays one and is not caught. A runner reaches the tile when the mesh has a whole
/// path from the walkable point nearest the runner to a point on the tile itself (within
/// `halfSize` of its centre in x and z): standing there, a runner's trigger touches the tile.
/// The mesh changes as safe zones are taken and freed, so the answer holds for now only.
namespace RunnerReach {

bool AnyRunnerReaches(const engine::World& world, engine::Vector3 tileCentre, engine::Vector3 halfSize);

}  // namespace RunnerReach
