#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class NavigationWorld;
}
class GridManager;

/// The ways the bot finds to a target in one arena: straight lines, the navigation mesh and
/// the floor's cells, all kept clear of the holes. `Plan` holds the order in which they are
/// tried.
class BotRoute {
public:
    /// The way a rule asks for.
    enum class Kind {
        Stand,      ///< no way: stand where it is
        Keep,       ///< the path an earlier decision found
        Straight,   ///< a straight line (into a zone's middle, at a runner close by)
        Mesh,       ///< the navigation mesh, by the floor where the mesh fails the player's character
        Floor,      ///< the floor's cells, straightened where no hole is near (the Neighbor's way)
        FloorAway,  ///< the floor's cells only, none near the Neighbor but the one it starts on
    };
    /// What the way is for and who walks it.
    struct Request {
        Kind kind = Kind::Mesh;
        engine::Vector3 from, target;
        bool hidden = false;     ///< the runner stands in a safe zone (cut out of the mesh)
        bool gatesOpen = false;  ///< the sunk gates are floor too
        engine::Vector3 threat;  ///< for `FloorAway`: where the Neighbor stands
        float keepAway = 0;      ///< for `FloorAway`: how far from it every cell stays
    };

    BotRoute() = default;
    /// Takes the arena's holes (they never move during a match).
    explicit BotRoute(const GridManager& arena);

    /// A path from `request.from` to its target into `path` (the start first; empty to stand;
    /// untouched to keep it); false, and `path` empty, when none reaches it.
    bool Plan(const Request& request, const GridManager& arena, const engine::NavigationWorld* nav,
              std::vector<engine::Vector3>& path) const;
    /// True when the straight line keeps clear of every hole.
    bool ClearOfHoles(engine::Vector3 from, engine::Vector3 to) const;

private:
    bool ByMesh(const Request& request, const GridManager& arena, const engine::NavigationWorld& nav,
                std::vector<engine::Vector3>& path) const;
    /// A path over the floor's cells, side to side, never over a hole. With `keepAway`, no cell
    /// that near `threat` but the one it starts on.
    bool ByFloor(const Request& request, const GridManager& arena, float keepAway,
                 std::vector<engine::Vector3>& path) const;
    /// Drops the turning points that straight hole-free lines make needless.
    void Straighten(std::vector<engine::Vector3>& path) const;
    /// Pushes the turning points out to the clearance from every hole.
    void KeepClearOfHoles(std::vector<engine::Vector3>& path) const;

    std::vector<engine::Vector3> holes_;  ///< middles of the arena's holes
    engine::Vector2 holeHalf_;            ///< a hole's half size in x and z
};
