#pragma once

#include <functional>
#include <optional>
#include <span>

#include "assembly/autopilot/BotDecision.h"
#include "assembly/autopilot/BotSituation.h"

/// One row of the bot's rules: a name for the log and a choice on the situation. Rows are
/// asked in order; the first that chooses and whose way is found decides.
struct BotRule {
    const char* name;
    /// Chooses a decision, or none when the rule does not apply.
    std::optional<BotDecision> (*choose)(const BotSituation&);
    /// Times the rule is asked again after a target it chose has no way (each time with that
    /// target given up on).
    int attempts = 1;
    /// When its way is not found either, the decision ends there: the bot stands.
    bool lastResort = false;
};

/// The player's runner: make for an exit, unlock tiles, flee the Neighbor, hide and come out.
std::span<const BotRule> RunnerRules();
/// The player's Neighbor: go for the nearest runner.
std::span<const BotRule> NeighborRules();

/// The rule that decided and what it chose.
struct BotChoice {
    const BotRule* rule = nullptr;
    BotDecision decision;
    bool followed = false;  ///< its way was found
};

/// Asks `rules` in order on `situation`. `follow` takes a decision (finds its way, heads there)
/// and says whether the way was found; a target without one is added to the situation's
/// avoided points before the next ask. Returns the last rule that chose, or none.
BotChoice ChooseByRules(std::span<const BotRule> rules, BotSituation& situation,
                        const std::function<bool(const BotDecision&)>& follow);
