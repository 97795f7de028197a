#include "assembly/autopilot/BotSituation.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vector3;

namespace {

/// Targets this close are the same place (tiles and zones are a cell apart).
constexpr float kSamePoint = 0.1f;
/// Head start (world units) a runner wants on the Neighbor before heading for a point: the
/// catch distance and a step or two.
constexpr float kSafetyMargin = 1.0f;
/// Neighbor distance at which a runner out of patience still turns back.
constexpr float kDaringDistance = 1.1f;
/// A point counts as reached this close (world units): about a step at top speed.
constexpr float kReach = 0.25f;

bool Near(const std::vector<Vector3>& points, Vector3 point) {
    return std::any_of(points.begin(), points.end(), [&](Vector3 p) { return FlatDistance(p, point) < kSamePoint; });
}

/// The point of `points` nearest `from` that `accept` takes; the first of equals wins.
template <class Accept>
std::optional<Vector3> Nearest(const std::vector<Vector3>& points, Vector3 from, Accept accept) {
    std::optional<Vector3> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Vector3& p : points) {
        const float d = FlatDistance(from, p);
        if (d < bestDistance && accept(p)) bestDistance = d, best = p;
    }
    return best;
}

}  // namespace

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool BotSituation::Avoided(Vector3 point) const { return Near(avoided, point); }

bool BotSituation::SafeToReach(Vector3 point) const {
    return FlatDistance(threat, point) > FlatDistance(me, point) * speedRatio + kSafetyMargin;
}

bool BotSituation::Daring() const { return secondsSinceUnlock > tuning.patienceSeconds * 2; }

float BotSituation::DangerDistance() const { return Daring() ? kDaringDistance : tuning.dangerDistance; }

bool BotSituation::LockedTileAt(Vector3 point) const { return Near(lockedTiles, point); }

std::optional<Vector3> BotSituation::NearestLockedTile(bool safeOnly) const {
    return Nearest(lockedTiles, me, [&](Vector3 at) { return !Avoided(at) && (!safeOnly || SafeToReach(at)); });
}

std::optional<Vector3> BotSituation::NearestFreeZone(const std::vector<Vector3>& alsoAvoided) const {
    // A zone the Neighbor reaches first is no cover.
    return Nearest(freeZones, me, [&](Vector3 at) {
        return !Avoided(at) && !Near(alsoAvoided, at) && FlatDistance(threat, at) >= FlatDistance(me, at) * speedRatio;
    });
}

std::optional<Vector3> BotSituation::NearestZoneMiddle() const {
    return Nearest(zones, me, [](Vector3) { return true; });
}

std::optional<Vector3> BotSituation::NearestExit() const {
    return Nearest(exits, me, [&](Vector3 at) { return !Avoided(at); });
}

const BotSituation::Cover& BotSituation::FleeCover() const {
    if (cover_) return *cover_;
    Cover cover{me, -std::numeric_limits<float>::infinity(), {}};
    // The tile it was heading for led it to the Neighbor: another one next time.
    if (heading.any && heading.goal == BotGoal::Unlocking) cover.givenUp.push_back(heading.target);
    for (const Vector3& at : tiles) {
        const float headStart = FlatDistance(threat, at) - FlatDistance(me, at) * speedRatio;
        if (headStart > cover.headStart && !Avoided(at) && !Near(cover.givenUp, at))
            cover.headStart = headStart, cover.point = at;
    }
    if (FlatDistance(me, cover.point) < kReach) cover.givenUp.push_back(cover.point);
    cover_ = std::move(cover);
    return *cover_;
}
