#include "game/characters/EnemyAI.h"

#include <algorithm>
#include <iterator>

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/PlaneDistance.h"
#include "game/characters/PlayerControls.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/resources/AuthoredValues.h"

namespace {
struct Tuning {
    float speed;
    float acceleration;
};
// Difficulty 1 to 4.
constexpr Tuning kTuning[] = {{2.0f, 8.0f}, {2.3f, 11.0f}, {2.65f, 17.0f}, {3.2f, 30.0f}};

const std::string kIdle = "Idle";
const std::string kRun = "Run";
/// Runners this far away or farther are never chosen.
constexpr float kSearchBound = 99999.0f;
/// How far a chased runner moves before the way to it is asked for again: this share of the
/// distance between them, and never less than the floor.
constexpr float kRepathShare = 0.1f;
constexpr float kRepathFloor = 0.05f;
/// Moving less than this (world units) while it chases, the Neighbor is getting nowhere.
constexpr float kProgressDistance = 0.3f;
/// Game seconds it gets nowhere chasing a runner before it leaves it for a wander leg.
constexpr float kOutOfReachSeconds = 3.0f;
}  // namespace

void EnemyAI::Configure(const engine::Json& j) {
    engine::AuthoredValues::Read(j, "wanderLegSeconds", wanderLegSeconds, {0, 3600});
}

void EnemyAI::Awake() { agent = gameObject().GetComponent<engine::NavMeshAgent>(); }

void EnemyAI::SetDifficulty(int diff) {
    difficulty_ = diff;
    if (diff < 1 || diff > 4) return;
    if (!agent) agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (!agent) return;
    agent->SetSpeed(kTuning[diff - 1].speed);
    agent->SetAcceleration(kTuning[diff - 1].acceleration);
}

float EnemyAI::TopSpeed() { return std::end(kTuning)[-1].speed; }

void EnemyAI::Start() {
    runParticle = gameObject().GetChild(0);
    anim = gameObject().GetComponent<engine::Animator>();
    currentState = States::run;
    self = &gameObject();
    for (AIComponent* runner : world().FindObjectsOfType<AIComponent>()) {
        characters.emplace_back(&runner->gameObject());
        runnerAgent.emplace_back(runner->gameObject().GetComponent<engine::NavMeshAgent>());
        runner->SetEnemy(&gameObject());
    }
    PlayerControls* player = world().FindObjectOfType<PlayerControls>();
    if (player && !player->isNeighbor) {
        characters.emplace_back(&player->gameObject());
        runnerAgent.emplace_back(player->gameObject().GetComponent<engine::NavMeshAgent>());
    }
    if (!characters.empty()) currentTarget = characters[0];
    currentTargetIndex = 0;
    grid_ = GameManager::Instance().gManager.get();
}

GridManager* EnemyAI::Grid() {
    if (!grid_) grid_ = GameManager::Instance().gManager.get();
    return grid_.get();
}

bool EnemyAI::InState(const std::string& state) const { return anim && anim->GetCurrentStateName() == state; }

void EnemyAI::Trigger(const std::string& name) {
    if (anim) anim->SetTrigger(name);
}

void EnemyAI::ShowRunEffect(bool shown) {
    if (runParticle && runParticle->activeSelf() != shown) runParticle->SetActive(shown);
}

void EnemyAI::FixedUpdate() {
    GridManager* grid = Grid();
    if (!grid || !agent) return;
    if (!grid->GameStart) {
        // Standing still during the countdown and after the match.
        if (!InState(kIdle)) {
            Trigger(kIdle);
            agent->SetStopped(true);
        }
        return;
    }
    if (currentState == States::run) {
        RunFunctionality();
    } else if (currentState == States::idle && !agent->isStopped()) {
        ShowRunEffect(false);
        agent->SetStopped(true);
        Trigger(kIdle);
    }
}

void EnemyAI::RunFunctionality() {
    // A revived runner is spared for game seconds of play, not of the countdown before it.
    if (spareLeft_ > 0) spareLeft_ -= world().time().fixedDeltaTime;
    // 1. Running.
    if (!InState(kRun)) {
        agent->SetStopped(false);
        ShowRunEffect(true);
        Trigger(kRun);
    }
    // 2. Keep the runner switched to, or search the nearest exposed one.
    const int idx = ChooseRunner();
    GridManager* grid = Grid();
    // 3, 4. Nobody exposed, or a wander leg to finish first.
    if (idx < 0 || overide) {
        Wander(*grid);
        return;
    }
    // 5. Chase.
    Chase(idx);
}

int EnemyAI::ChooseRunner() {
    const auto exposed = [&](std::size_t i) {
        const engine::NavMeshAgent* a = runnerAgent[i].get();
        return characters[i] && a && a->enabled() && !Spared(characters[i].get());
    };
    const std::size_t count = characters.size();
    if (!changePlayer) {
        if (static_cast<std::size_t>(currentTargetIndex) < count && exposed(currentTargetIndex))
            return currentTargetIndex;
        changePlayer = true;  // the target hid
    }
    int idx = -1;
    float best = kSearchBound;
    const engine::Vector3 here = self->position();
    for (std::size_t i = 0; i < count; ++i) {
        const engine::GameObject* runner = characters[i].get();
        if (!runner) continue;
        const float d = PlaneDistance(here, runner->position());
        if (d < best && exposed(i)) {
            idx = static_cast<int>(i);
            best = d;
        }
    }
    return idx;
}

void EnemyAI::Wander(GridManager& grid) {
    if (agent->isStopped()) agent->SetStopped(false);
    if (!randomPointSet) {
        if (!NewLeg()) return;
        overide = true;
        randomPointSet = true;
        return;
    }
    const engine::GameObject* point = currentTarget.get();
    if (!point) {
        NewLeg();
        return;
    }
    const engine::Vector3 p = point->position() + engine::Vector3{0, grid.tileB.y * 0.5f, 0};
    const bool reached = PlaneDistance(self->position(), p) <= agent->arrivalReach();
    // A leg also ends when the agent finds no way to the point, and after a bounded time.
    const bool blocked = agent->isOnNavMesh() && !agent->pathPending() &&
                         (agent->pathStatus() == engine::NavMeshPathStatus::Partial ||
                          (!agent->hasPath() && PlaneDistance(agent->destination(), p) > agent->arrivalReach()));
    const bool overdue = static_cast<float>(world().time().time) - legStartedAt_ >= legSeconds_;
    if (!reached && !blocked && !overdue) return;
    NewLeg();
    overide = false;
}

void EnemyAI::GiveUpIfOutOfReach(float distance) {
    // A runner out in the open that the Neighbor cannot get at (the path ends short of it, or
    // the crowd holds the Neighbor in place beside it): it would stand there for good. When it
    // has not moved `kProgressDistance` in `kOutOfReachSeconds` of the chase it goes off on a
    // wander leg instead, and chooses afresh afterwards.
    const float now = static_cast<float>(world().time().time);
    const engine::Vector3 here = self->position();
    if (distance <= kCatchDistance || PlaneDistance(here, standingAt_) > kProgressDistance) {
        standingAt_ = here;
        standingSince_ = now;
        return;
    }
    if (now - standingSince_ < kOutOfReachSeconds) return;
    standingSince_ = now;
    changePlayer = true;
    if (NewLeg()) {
        overide = true;
        randomPointSet = true;
    }
}

void EnemyAI::StartChaseClock() {
    // Measured from where this chase begins: the first chase of a Neighbor spawned at the
    // origin, or one begun a while into the match, is not taken for a chase that got nowhere.
    standingAt_ = self->position();
    standingSince_ = static_cast<float>(world().time().time);
    chaseStarted_ = true;
}

bool EnemyAI::NewLeg() {
    chasing_ = false;
    chaseStarted_ = false;
    engine::Vector3 point;
    if (!SetRandomPoint(point)) {
        agent->ResetPath();  // nowhere to wander: stand
        randomPointSet = false;
        overide = false;
        return false;
    }
    agent->SetDestination(point);
    legStartedAt_ = static_cast<float>(world().time().time);
    // While a revived runner is spared, a leg lasts no longer than that.
    legSeconds_ = spareLeft_ > 0 ? std::min(wanderLegSeconds, spareLeft_) : wanderLegSeconds;
    return true;
}

void EnemyAI::Spare(engine::GameObject& runner, float seconds) {
    const auto known = std::find_if(characters.begin(), characters.end(),
                                    [&](const engine::Ref<engine::GameObject>& c) { return c.get() == &runner; });
    if (known == characters.end()) {  // caught before: chaseable again
        characters.emplace_back(&runner);
        runnerAgent.emplace_back(runner.GetComponent<engine::NavMeshAgent>());
    }
    spared_ = &runner;
    spareLeft_ = seconds;
    changePlayer = true;
    chasing_ = false;
    overide = false;
    randomPointSet = false;
}

bool EnemyAI::Spared(const engine::GameObject* runner) const {
    return runner && runner == spared_.get() && spareLeft_ > 0;
}

bool EnemyAI::SetRandomPoint(engine::Vector3& position) {
    GridManager* grid = Grid();
    if (!grid || grid->RandomPoints.empty()) return false;
    engine::GameObject* point =
        grid->RandomPoints[engine::Random::Range(0, static_cast<int>(grid->RandomPoints.size()))];
    if (!point) return false;
    if (currentTarget.get() != point) currentTarget = point;
    position = point->position();
    return true;
}

void EnemyAI::Chase(int idx) {
    if (currentTarget.get() != characters[idx].get()) {
        changePlayer = false;
        randomPointSet = false;
        currentTarget = characters[idx];
        chasing_ = false;
        chaseStarted_ = false;
    }
    currentTargetIndex = idx;
    engine::GameObject* target = currentTarget.get();
    if (!target) return;
    if (!chaseStarted_) StartChaseClock();
    const engine::Vector3 at = target->position();
    const float distance = PlaneDistance(self->position(), at);
    // A new path each step the runner moves would be planned in vain: the way is asked for
    // again once the runner moved a tenth of the distance between them (5 cm at the least).
    if (!chasing_ || PlaneDistance(at, chasedAt_) > std::max(kRepathFloor, kRepathShare * distance) ||
        agent->pathStatus() == engine::NavMeshPathStatus::Invalid) {
        if (agent->SetDestination(at)) {
            chasedAt_ = at;
            chasing_ = true;
        }
    }
    if (distance > kCatchDistance) {
        GiveUpIfOutOfReach(distance);
        return;
    }
    changePlayer = true;
    if (auto* runner = target->GetComponent<AIComponent>()) runner->Caught();
    else if (auto* player = target->GetComponent<PlayerControls>()) player->Caught();
    characters.erase(characters.begin() + idx);
    runnerAgent.erase(runnerAgent.begin() + idx);
}
