#include "assembly/autopilot/BotMemory.h"

#include <algorithm>

using engine::Vector3;

namespace {

/// Game seconds a target given up on (no path, or held up on the way) is left alone.
constexpr double kAvoidSeconds = 4.0;
/// Targets this close are the same place (tiles and zones are a cell apart).
constexpr float kSamePoint = 0.1f;
/// Moving less than this over the stuck time is being held up.
constexpr float kProgressDistance = 0.3f;
/// A Neighbor that moved less than this (world units) stands still: boxed in by taken zones,
/// or standing guard.
constexpr float kStandingDistance = 0.5f;

}  // namespace

void BotMemory::Reset() { *this = BotMemory{}; }

void BotMemory::HeadFor(BotGoal goal, Vector3 target) { heading_ = {true, goal, target}; }

void BotMemory::Avoid(Vector3 point, double now) {
    const double until = now + kAvoidSeconds;
    const bool known = std::any_of(avoided_.begin(), avoided_.end(), [&](const AvoidedPoint& a) {
        return a.until == until && FlatDistance(a.point, point) < kSamePoint;
    });
    if (!known) avoided_.push_back({point, until});
}

std::vector<Vector3> BotMemory::Avoided(double now) const {
    std::vector<Vector3> points;
    for (const AvoidedPoint& a : avoided_)
        if (a.until > now) points.push_back(a.point);
    return points;
}

void BotMemory::Watch(BotSituation& situation, int lockedTiles, double now) {
    if (FlatDistance(situation.threat, threatStillAt_) > kStandingDistance)
        threatStillAt_ = situation.threat, threatStillSince_ = now;
    if (lockedTiles != tilesSeen_) tilesSeen_ = lockedTiles, tilesSeenAt_ = now;
    if (situation.hidden && !wasHidden_) hiddenSince_ = now;
    wasHidden_ = situation.hidden;
    situation.secondsNeighborStill = now - threatStillSince_;
    situation.secondsSinceUnlock = now - tilesSeenAt_;
    situation.secondsInZone = now - hiddenSince_;
}

bool BotMemory::HeldUp(Vector3 position, bool resting, double now, float stuckSeconds) {
    if (FlatDistance(position, progressPoint_) > kProgressDistance || resting) {
        progressPoint_ = position;
        progressTime_ = now;
        return false;
    }
    if (now - progressTime_ < stuckSeconds) return false;
    // Held up (a runner in the way, a corner the body cannot round): leave this goal alone.
    if (heading_.any) Avoid(heading_.target, now);
    heading_.any = false;
    progressTime_ = now;
    return true;
}
