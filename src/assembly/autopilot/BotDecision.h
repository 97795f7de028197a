#pragma once

#include <vector>

#include "assembly/autopilot/BotGoal.h"
#include "assembly/autopilot/BotRoute.h"
#include "platform/math/Vector3.h"

/// What one rule chose: where to go, why, and by which way.
struct BotDecision {
    BotGoal goal = BotGoal::Waiting;
    engine::Vector3 target;
    BotRoute::Kind route = BotRoute::Kind::Stand;
    /// Said in the log when the rule changes; a literal, so it outlives the decision.
    const char* reason = "";
    /// For `Kind::FloorAway`: the floor cells within this distance of the Neighbor are not walked on.
    float keepAway = 0;
    /// Points given up on for a while once this decision is taken, whether its route is found or not.
    std::vector<engine::Vector3> giveUp;
};
