#pragma once

#include <optional>
#include <vector>

#include "assembly/autopilot/BotGoal.h"
#include "platform/math/Vector3.h"

/// Everything the bot's rules look at, gathered once per decision: plain values, so a rule can
/// be tried on a situation made up by hand. Distances are on the ground plane.
struct BotSituation {
    /// The bot's own tuning (see `Autopilot`).
    struct Tuning {
        float dangerDistance = 2.5f;
        float clearDistance = 3.5f;
        float patienceSeconds = 6.0f;
    };
    /// The goal the bot has been heading for since an earlier decision.
    struct Heading {
        bool any = false;
        BotGoal goal = BotGoal::Waiting;
        engine::Vector3 target;
    };
    /// The runner the player's Neighbor goes for.
    struct Prey {
        engine::Vector3 position;
        float distance = 0;
        bool clearOfHoles = false;  ///< the straight line to it keeps clear of every hole
    };

    Tuning tuning;
    engine::Vector3 me;
    /// Where the Neighbor stands; far off when there is none.
    engine::Vector3 threat{1e6f, 0, 1e6f};
    float threatDistance = 1e6f;
    /// The Neighbor's top speed over the runner's: below 1, the runner outruns it.
    float speedRatio = 0.8f;
    /// In a safe zone (its agent is off while it is in one).
    bool hidden = false;
    bool gatesOpen = false;

    double secondsInZone = 0;         ///< since the runner last came into a safe zone
    double secondsSinceUnlock = 0;    ///< since anyone last unlocked a tile
    double secondsNeighborStill = 0;  ///< since the Neighbor last moved off its spot

    Heading heading;
    bool onPath = false;  ///< a path from an earlier decision is still being walked

    std::vector<engine::Vector3> tiles;        ///< every floor tile, in the arena's order
    std::vector<engine::Vector3> lockedTiles;  ///< the tiles still locked, in the arena's order
    std::vector<engine::Vector3> freeZones;    ///< safe zones nobody is in
    std::vector<engine::Vector3> zones;        ///< every safe zone's middle
    std::vector<engine::Vector3> exits;
    /// Targets given up on for a while; a decision adds the ones it gives up on.
    std::vector<engine::Vector3> avoided;
    std::optional<Prey> prey;

    /// Where a fleeing runner runs across the open: the tile where its head start on the
    /// Neighbor is greatest, and what fleeing gives up (the tile it was heading for, and the
    /// cover point itself when it stands on it already, so it keeps moving).
    struct Cover {
        engine::Vector3 point;
        float headStart = 0;
        std::vector<engine::Vector3> givenUp;
    };
    /// Worked out the first time a rule asks in a decision and kept for the rest of it: a
    /// flight keeps to one point while zones are tried.
    const Cover& FleeCover() const;

    bool Avoided(engine::Vector3 point) const;
    /// The runner reaches `point` well before the Neighbor could.
    bool SafeToReach(engine::Vector3 point) const;
    /// No tile unlocked for so long that any tile will do and only a Neighbor all but on the
    /// runner turns it back.
    bool Daring() const;
    /// The Neighbor distance at which the runner turns back.
    float DangerDistance() const;
    bool LockedTileAt(engine::Vector3 point) const;
    /// The nearest locked tile not given up on; with `safeOnly`, only one reached well before
    /// the Neighbor.
    std::optional<engine::Vector3> NearestLockedTile(bool safeOnly) const;
    /// The nearest free safe zone not given up on that the runner reaches before the Neighbor;
    /// `alsoAvoided` are left alone too.
    std::optional<engine::Vector3> NearestFreeZone(const std::vector<engine::Vector3>& alsoAvoided) const;
    std::optional<engine::Vector3> NearestZoneMiddle() const;
    std::optional<engine::Vector3> NearestExit() const;

private:
    mutable std::optional<Cover> cover_;
};

/// Ground-plane distance: characters and the points they aim at stand at different heights.
float FlatDistance(engine::Vector3 a, engine::Vector3 b);
