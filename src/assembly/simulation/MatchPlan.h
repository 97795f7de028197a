#pragma once

#include <cstdint>
#include <optional>

#include "game/PlayerType.h"

/// What one simulated match plays: an arcade match at a saved level and sub-level, or a custom
/// match with its side, difficulty, runner count and map size, all from one seed.
struct MatchPlan {
    bool custom = false;
    /// Arcade: the save's level (from 1) and sub-level (from 0) are set to these before the
    /// match; none plays on from the save as it is.
    std::optional<int> level;
    std::optional<int> sublevel;
    /// Custom: the player's side, difficulty 1..4, computer runners 1..20, map size 1..5 (10 to 21 cells).
    PlayerType side = PlayerType::Runner;
    int difficulty = 1;
    int runners = 3;
    int mapSize = 1;
    /// Seed of the process-wide random source for this match.
    std::uint64_t seed = 0;
    /// Game seconds after which a match without an outcome is a stall.
    double stallSeconds = 600;
    /// Fixed real time of one frame. Headless runs always use a fixed frame time, so a seed
    /// replays exactly.
    float frameSeconds = 1.0f / 30.0f;
    /// The autopilot plays the player's side; off when a replay feeds the recorded input instead.
    bool autopilot = true;
    /// Leaves the match's world standing when the match is over (objects, physics and
    /// navigation not torn down, their memory not given back): only for a process that exits
    /// right after the match, as a `simulate` worker does.
    bool keepWorld = false;
};
