#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

/// The computer Neighbor. This holds its difficulty and agent tuning; the chase itself
/// (target choice, catching, roaming) arrives with the Neighbor AI.
class EnemyAI : public engine::Component {
public:
    /// Sets the agent's speed and acceleration for difficulty 1 to 4; other values keep the
    /// template's. Called by the spawner before the neighbor's first frame.
    void SetDifficulty(int diff);
    int difficulty() const { return difficulty_; }

private:
    int difficulty_ = 0;
};
