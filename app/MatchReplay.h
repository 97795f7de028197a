#pragma once

// Recording a headless match as a replay, and playing one back (docs/replays.md). A replay of
// kind "match" is one MatchSimulation match: its plan, its seed, the save it started from and
// every frame's time and input; played back on a fresh world with the recorded input in place
// of the bot, it comes to the same end.

#include <filesystem>
#include <optional>
#include <string>

#include "game/simulation/MatchPlan.h"
#include "game/simulation/MatchReport.h"
#include "game/simulation/MatchSimulation.h"
#include "platform/replay/ReplayFile.h"

/// What a recorded or replayed match came to.
struct ReplayedMatch {
    MatchReport report;
    std::string digest;  ///< MatchState::Digest at the end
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
ReplayedMatch PlayMatchReplay(const engine::ReplayFile& replay, const MatchPlan& plan);
