#pragma once

#include <functional>
#include <optional>
#include <string>

#include "assembly/simulation/MatchPlan.h"
#include "assembly/simulation/MatchReport.h"

/// Plays one whole match headless, from the tap to play to the reward, with the autopilot on
/// the player's side and the game's own flow controller around it, at a fixed frame time.
///
/// Uses the process-wide game state (GameManager, the save record in the persistent data
/// folder): the caller points the data folder somewhere the match may write, and plays one
/// match per process or resets that state between matches.
namespace engine {
class World;
}

class MatchSimulation {
public:
    /// Called with one line at each step worth telling a person (countdown, tiles, catches).
    using Progress = std::function<void(const std::string&)>;

    /// Ways in for a replay's recorder or player; each may be empty.
    struct Hooks {
        /// Called once the match's world exists, before anything is fed to it or it runs a frame.
        std::function<void(engine::World&)> onWorld;
        /// When set, the world runs exactly this many frames (a replay's length) whatever
        /// happens, instead of until the end dialogue or a stall.
        std::optional<long> frames;
        /// With `frames`: called after each frame (a replay's viewer draws it); false stops the match there.
        std::function<bool(engine::World&)> afterFrame;
        /// Called at the end with the filled report, before the match's objects go.
        std::function<void(engine::World&, const MatchReport&)> atEnd;
    };

    static MatchReport Play(const MatchPlan& plan, const Progress& progress = {}, const Hooks& hooks = {});
};
