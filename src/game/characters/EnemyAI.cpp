#include "game/characters/EnemyAI.h"

#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {
struct Tuning {
    float speed;
    float acceleration;
};
// Difficulty 1 to 4.
constexpr Tuning kTuning[] = {{2.0f, 8.0f}, {2.3f, 11.0f}, {2.65f, 17.0f}, {3.2f, 30.0f}};
}  // namespace

void EnemyAI::SetDifficulty(int diff) {
    difficulty_ = diff;
    if (diff < 1 || diff > 4) return;
    auto* agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!agent) return;
    agent->SetSpeed(kTuning[diff - 1].speed);
    agent->SetAcceleration(kTuning[diff - 1].acceleration);
}
