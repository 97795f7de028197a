#include "assembly/autopilot/BotRules.h"

#include <array>

using engine::Vector3;
using Kind = BotRoute::Kind;

namespace {

/// Head start (world units) over the Neighbor on the best open floor for the runner to run
/// rather than hide.
constexpr float kRoomToRun = 3.0f;
/// How far a runner going round a Neighbor that stands still keeps from it: its catch reach
/// (0.9) and a margin.
constexpr float kGoRoundDistance = 1.5f;
/// Distance at which the Neighbor runs straight at a runner instead of along the floor.
constexpr float kPounceDistance = 2.0f;
/// Targets tried in one decision before the bot waits for the next.
constexpr int kPlanAttempts = 4;

BotDecision Go(BotGoal goal, Vector3 target, Kind route, const char* reason) {
    BotDecision d;
    d.goal = goal, d.target = target, d.route = route, d.reason = reason;
    return d;
}

std::optional<BotDecision> Escape(const BotSituation& s) {
    if (!s.gatesOpen) return std::nullopt;
    const auto exit = s.NearestExit();
    if (!exit) return std::nullopt;
    return Go(BotGoal::Escaping, *exit, Kind::Mesh, "the gates are down");
}

// In a safe zone. Patience runs out after a while in the zone: any tile will do while the
// Neighbor is not right there (it may be circling the last tiles). With no tile unlocked for
// long (it stands guard beside the zone) only a Neighbor all but in reach keeps the runner in.
bool Impatient(const BotSituation& s) {
    return s.secondsInZone > s.tuning.patienceSeconds && s.threatDistance >= s.DangerDistance();
}

std::optional<BotDecision> LeaveForSafeTile(const BotSituation& s) {
    if (!s.hidden || Impatient(s)) return std::nullopt;
    const auto tile = s.NearestLockedTile(true);
    if (!tile) return std::nullopt;
    return Go(BotGoal::Unlocking, *tile, Kind::Mesh, "a tile it reaches well before the Neighbor");
}

std::optional<BotDecision> LeaveOutOfPatience(const BotSituation& s) {
    if (!s.hidden || !Impatient(s)) return std::nullopt;
    const auto tile = s.NearestLockedTile(false);
    if (!tile) return std::nullopt;
    return Go(BotGoal::Unlocking, *tile, Kind::Mesh, "waited long enough in the zone");
}

// A Neighbor that has stood in one spot for long (boxed in by taken zones, or standing guard)
// is walked round by the floor, out of its reach.
std::optional<BotDecision> GoRoundStandingNeighbor(const BotSituation& s) {
    if (!s.hidden || s.secondsNeighborStill <= s.tuning.patienceSeconds) return std::nullopt;
    const auto tile = s.NearestLockedTile(false);
    if (!tile) return std::nullopt;
    BotDecision d = Go(BotGoal::Unlocking, *tile, Kind::FloorAway, "the Neighbor stands still");
    d.keepAway = kGoRoundDistance;
    return d;
}

// Keep to the middle of the zone: the Neighbor walks round its edge, and a runner standing
// near the edge can still be touched.
std::optional<BotDecision> KeepToZoneMiddle(const BotSituation& s) {
    if (!s.hidden) return std::nullopt;
    return Go(BotGoal::Staying, s.NearestZoneMiddle().value_or(s.me), Kind::Straight, "no tile to leave for");
}

// Out in the open: the Neighbor near, or running for cover until it is well away (else it
// would dither at the edge of the danger distance); out of patience it only turns back when
// the Neighbor is all but on it.
bool InDanger(const BotSituation& s) {
    const bool fleeing = s.heading.any && (s.heading.goal == BotGoal::Hiding || s.heading.goal == BotGoal::Evading) &&
                         s.threatDistance < s.tuning.clearDistance;
    return s.threatDistance < s.DangerDistance() || (fleeing && !s.Daring());
}

std::optional<BotDecision> KeepCurrentTile(const BotSituation& s) {
    if (s.hidden || InDanger(s)) return std::nullopt;
    const auto& h = s.heading;
    if (!h.any || h.goal != BotGoal::Unlocking || !s.LockedTileAt(h.target) || !s.onPath) return std::nullopt;
    if (!s.Daring() && !s.SafeToReach(h.target)) return std::nullopt;
    return Go(BotGoal::Unlocking, h.target, Kind::Keep, "still the tile to unlock");
}

std::optional<BotDecision> GoForTile(const BotSituation& s) {
    if (s.hidden || InDanger(s)) return std::nullopt;
    const auto tile = s.NearestLockedTile(!s.Daring());
    if (!tile) return std::nullopt;
    return Go(BotGoal::Unlocking, *tile, Kind::Mesh,
              s.Daring() ? "no tile unlocked for long" : "the nearest safe tile");
}

// Fleeing (the Neighbor near, or every tile left nearer to it). The runner is faster than the
// Neighbor: with room to run it draws the Neighbor away across the open floor and comes back
// for the tiles; cornered, it hides; with no zone to reach, it runs for the open floor anyway.
BotDecision Flee(const BotSituation& s, BotGoal goal, Vector3 target, const char* reason) {
    BotDecision d = Go(goal, target, Kind::Mesh, reason);
    d.giveUp = s.FleeCover().givenUp;
    return d;
}

std::optional<BotDecision> FleeAcrossTheOpen(const BotSituation& s) {
    if (s.hidden) return std::nullopt;
    const auto& cover = s.FleeCover();
    if (cover.headStart <= kRoomToRun) return std::nullopt;
    return Flee(s, BotGoal::Evading, cover.point, "room to run");
}

std::optional<BotDecision> FleeIntoZone(const BotSituation& s) {
    if (s.hidden) return std::nullopt;
    const auto zone = s.NearestFreeZone(s.FleeCover().givenUp);
    if (!zone) return std::nullopt;
    return Flee(s, BotGoal::Hiding, *zone, "a zone it reaches first");
}

std::optional<BotDecision> FleeAnywhere(const BotSituation& s) {
    if (s.hidden) return std::nullopt;
    return Flee(s, BotGoal::Evading, s.FleeCover().point, "cornered");
}

constexpr std::array kRunnerRules{
    BotRule{"escape", Escape, 1, true},
    BotRule{"leave for a safe tile", LeaveForSafeTile},
    BotRule{"leave out of patience", LeaveOutOfPatience},
    BotRule{"go round the standing Neighbor", GoRoundStandingNeighbor, kPlanAttempts},
    BotRule{"keep to the zone's middle", KeepToZoneMiddle, 1, true},
    BotRule{"keep the current tile", KeepCurrentTile},
    BotRule{"go for a tile", GoForTile, kPlanAttempts},
    BotRule{"flee across the open", FleeAcrossTheOpen},
    BotRule{"flee into a zone", FleeIntoZone, kPlanAttempts},
    BotRule{"flee anywhere", FleeAnywhere, 1, true},
};

// A safe zone keeps a runner off the computer Neighbor's paths, but the player's Neighbor
// catches whatever runner it touches, hidden or not.
std::optional<BotDecision> NoRunnerLeft(const BotSituation& s) {
    if (s.prey) return std::nullopt;
    return Go(BotGoal::Waiting, s.me, Kind::Stand, "no runner left to chase");
}

// Straight at it when close by or when no hole is in the way (inside the walls nothing else
// stops the Neighbor): the mesh may have the Neighbor's own obstacle cut into it.
std::optional<BotDecision> Pounce(const BotSituation& s) {
    if (!s.prey || (s.prey->distance >= kPounceDistance && !s.prey->clearOfHoles)) return std::nullopt;
    return Go(BotGoal::Chasing, s.prey->position, Kind::Straight, "a runner close by or in plain line");
}

std::optional<BotDecision> Chase(const BotSituation& s) {
    if (!s.prey) return std::nullopt;
    return Go(BotGoal::Chasing, s.prey->position, Kind::Floor, "the nearest runner");
}

std::optional<BotDecision> Charge(const BotSituation& s) {
    if (!s.prey) return std::nullopt;
    return Go(BotGoal::Chasing, s.prey->position, Kind::Straight, "no way round to the runner");
}

constexpr std::array kNeighborRules{
    BotRule{"no runner left", NoRunnerLeft, 1, true},
    BotRule{"pounce", Pounce, 1, true},
    BotRule{"chase", Chase},
    BotRule{"charge", Charge, 1, true},
};

}  // namespace

std::span<const BotRule> RunnerRules() { return kRunnerRules; }
std::span<const BotRule> NeighborRules() { return kNeighborRules; }

BotChoice ChooseByRules(std::span<const BotRule> rules, BotSituation& situation,
                        const std::function<bool(const BotDecision&)>& follow) {
    BotChoice choice;
    for (const BotRule& rule : rules) {
        for (int attempt = 0; attempt < rule.attempts; ++attempt) {
            std::optional<BotDecision> decision = rule.choose(situation);
            if (!decision) break;
            choice = {&rule, std::move(*decision), false};
            situation.avoided.insert(situation.avoided.end(), choice.decision.giveUp.begin(),
                                     choice.decision.giveUp.end());
            choice.followed = follow(choice.decision);
            if (choice.followed) return choice;
            situation.avoided.push_back(choice.decision.target);
            if (rule.lastResort) return choice;
        }
    }
    return choice;
}
