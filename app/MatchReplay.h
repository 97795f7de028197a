#pragma once

// Recording a headless match as a replay, and playing one back (docs/replays.md). A replay of
// kind "match" is one MatchSimulation match: its plan, its seed, the save it started from and
// every frame's time and input; played back on a fresh world with the recorded input in place
// of the bot, it comes to the same end.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "assembly/simulation/MatchPlan.h"
#include "assembly/simulation/MatchReport.h"
#include "assembly/simulation/MatchSimulation.h"
#include "platform/replay/ReplayFile.h"

namespace engine {
class World;
}

/// What a recorded or replayed match came to.
struct ReplayedMatch {
    MatchReport report;
    engine::OrderedJson line;  ///< the report as `simulate` prints it
    std::string digest;        ///< MatchState::Digest at the end
    /// Replays only: the first frame whose state check differed from the recording's, and the
    /// last one that still agreed before it.
    std::optional<long> firstMismatch;
    long lastMatch = 0;
};

/// Plays `plan` as MatchSimulation does while recording it into `replay` (header and frames).
/// The save the match starts from is the one in the persistent data folder, as it is now.
ReplayedMatch RecordMatch(const MatchPlan& plan, engine::ReplayFile& replay,
                          const MatchSimulation::Progress& progress = {});

/// Reads the plan of a "match" replay's header, or none with `error` set to one line.
std::optional<MatchPlan> PlanOfReplay(const engine::ReplayFile& replay, std::string& error);

/// Plays a "match" replay back headless on the persistent data folder (which the caller has
/// pointed at a scratch folder): the recorded save is put there first.
/// `watch`, when given, is called after each frame (the window's viewer); false stops the replay.
using ReplayWatch = std::function<bool(engine::World&)>;
ReplayedMatch PlayMatchReplay(const engine::ReplayFile& replay, const MatchPlan& plan, const ReplayWatch& watch = {});

// ---- Whole games (kind "game"): the window, or a UI script's headless run ----

class MatchShelf;

/// The header of a whole game's recording, taken before the game starts: the seed, the save
/// in the persistent data folder as it is now, and whether attract mode (--autopilot) leaves
/// the menus (it presses on through the menu's own calls, which are not input); `headless`:
/// whether the run started its ad sandbox as a headless one (test ads close themselves).
engine::OrderedJson GameHeader(bool attract, bool headless);

/// Puts the match shelf into `world` (it survives scene loads) and returns it.
MatchShelf& AddMatchShelf(engine::World& world, std::uint64_t seed);

/// Plays a "game" replay back headless, from the splash, on the persistent data folder (which
/// the caller has pointed at a scratch folder). None when no match ended within its frames.
std::optional<ReplayedMatch> PlayGameReplay(const engine::ReplayFile& replay, const ReplayWatch& watch = {});
