#pragma once

#include <functional>
#include <string>

#include "game/simulation/MatchPlan.h"
#include "game/simulation/MatchReport.h"

/// Plays one whole match headless, from the tap to play to the reward, with the autopilot on
/// the player's side and the game's own flow controller around it, at a fixed frame time.
///
/// Uses the process-wide game state (GameManager, the save record in the persistent data
/// folder): the caller points the data folder somewhere the match may write, and plays one
/// match per process or resets that state between matches.
class MatchSimulation {
public:
    /// Called with one line at each step worth telling a person (countdown, tiles, catches).
    using Progress = std::function<void(const std::string&)>;

    static MatchReport Play(const MatchPlan& plan, const Progress& progress = {});
};
