#pragma once

#include <optional>
#include <vector>

#include "platform/math/Vector3.h"

class GridManager;
class Safezone;

/// Brings the player's runner back into a match it has just lost (caught, or fallen into a
/// hole), as the revive after a rewarded video does.
///
/// The runner comes back hidden in the free safe zone nearest to where it lost (its agent off),
/// or, with every zone taken, on the floor tile farthest from the Neighbor that no character
/// stands on. Its caught state, caught marker and the hole's fall are undone; the tiles it
/// unlocked stay unlocked. The computer Neighbor leaves it alone for `kSpareSeconds`: it turns
/// to another runner out in the open, or wanders for that long.
///
/// Only a runner of the player's can be revived: when the player is the Neighbor, a loss means
/// a computer runner got away, and nothing can be undone about that.
class RunnerRevival {
public:
    RunnerRevival() = delete;

    /// Game seconds the Neighbor leaves a revived runner alone.
    static constexpr float kSpareSeconds = 2.0f;

    /// Where a revived runner comes back.
    struct Spot {
        engine::Vector3 position;
        Safezone* zone = nullptr;  ///< the zone it hides in; none on the open floor
    };

    /// The player plays a runner on this arena, and that runner is there to revive.
    static bool CanRevive(const GridManager& grid);
    /// Puts the player's runner back into play; false (nothing changed) when there is none to
    /// revive or no place to put it.
    static bool Revive(GridManager& grid);
    /// The free zone nearest to `from`, else the free floor tile farthest from `neighbor` (any
    /// free tile without a Neighbor); a tile is free when no position in `others` lies within
    /// half a tile of it. None on an arena with neither.
    static std::optional<Spot> ChooseSpot(const GridManager& grid, engine::Vector3 from,
                                          std::optional<engine::Vector3> neighbor,
                                          const std::vector<engine::Vector3>& others);
};
