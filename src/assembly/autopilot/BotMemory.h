#pragma once

#include <vector>

#include "assembly/autopilot/BotSituation.h"
#include "platform/math/Vector3.h"

/// What the bot keeps from one decision to the next within an arena. `Reset` when a new arena
/// starts: nothing of the last one carries over.
class BotMemory {
public:
    void Reset();

    /// The goal being headed for, kept until it is reached or given up.
    const BotSituation::Heading& heading() const { return heading_; }
    void HeadFor(BotGoal goal, engine::Vector3 target);
    void DropHeading() { heading_.any = false; }

    /// Leaves `point` alone for a while (no path to it, or held up on the way).
    void Avoid(engine::Vector3 point, double now);
    /// The points left alone at `now`.
    std::vector<engine::Vector3> Avoided(double now) const;

    /// The gates have sunk, or are sinking: they stay down for the rest of the arena.
    void NoteGates(bool sinking) { gatesOpen_ = gatesOpen_ || sinking; }
    bool gatesOpen() const { return gatesOpen_; }

    /// Takes in what a runner sees at a decision (the Neighbor, the tiles left, whether it is
    /// in a zone) and fills the situation's timers. Not called while the runner makes for an
    /// exit: then none of it is its business, and the timers stand.
    void Watch(BotSituation& situation, int lockedTiles, double now);

    /// True when `position` has moved too little for `stuckSeconds` of walking a path: the
    /// heading is given up and its target left alone for a while. `resting` (no path, or
    /// waiting in a zone) never counts.
    bool HeldUp(engine::Vector3 position, bool resting, double now, float stuckSeconds);

private:
    struct AvoidedPoint {
        engine::Vector3 point;
        double until;  ///< game time
    };

    BotSituation::Heading heading_;
    std::vector<AvoidedPoint> avoided_;
    bool gatesOpen_ = false;
    /// Where the Neighbor has stood since `threatStillSince_`; at first where none stands, so
    /// the first decision starts the watch.
    engine::Vector3 threatStillAt_{1e6f, 0, 1e6f};
    double threatStillSince_ = 0;
    int tilesSeen_ = -1;      ///< locked tiles left, as last counted
    double tilesSeenAt_ = 0;  ///< game time that count last changed
    bool wasHidden_ = false;
    double hiddenSince_ = 0;  ///< game time the runner last came into a safe zone
    engine::Vector3 progressPoint_;
    double progressTime_ = 0;
};
