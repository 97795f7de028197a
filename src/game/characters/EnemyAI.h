#pragma once

#include <string>
#include <vector>

#include "game/characters/States.h"
#include "platform/core/Component.h"
#include "platform/core/HeldRef.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace engine
class GridManager;

/// The computer Neighbor. Each physics step it chases the nearest runner out in the open (its
/// navigation agent enabled), sticking to a runner once it switched to it until that runner
/// hides or is caught; it catches a runner within 0.9 units (in the ground plane). When every
/// runner is hidden it wanders between the arena's RandomPoints; the first leg after a chase
/// (`overide`) is finished before it chases again.
///
/// A wander leg ends on arrival, when the agent finds no way to the point (its path ends short)
/// or after `wanderLegSeconds`, so the Neighbor never waits on a point it cannot reach. With
/// no runner at all, or no wander point, it stands.
///
/// Child 0 is the running effect. Template keys: "wanderLegSeconds".
class EnemyAI : public engine::Component {
public:
    /// The runners that can still be chased, and their agents, index for index.
    std::vector<engine::Ref<engine::GameObject>> characters;
    std::vector<engine::Ref<engine::NavMeshAgent>> runnerAgent;
    /// The runner being chased, or the wander point being walked to.
    engine::Ref<engine::GameObject> currentTarget;
    engine::GameObject* self = nullptr;
    int currentTargetIndex = 0;
    engine::NavMeshAgent* agent = nullptr;
    States currentState = States::run;
    engine::Animator* anim = nullptr;
    bool randomPointSet = false;
    engine::GameObject* runParticle = nullptr;
    /// A wander leg is under way; chasing resumes only after its point is reached.
    bool overide = false;
    /// The target must be chosen afresh by the nearest-runner search.
    bool changePlayer = true;
    /// Longest a wander leg may take, game seconds.
    float wanderLegSeconds = 8;

    /// Catches happen within this distance of the chased runner.
    static constexpr float kCatchDistance = 0.9f;

    /// Sets the agent's speed and acceleration for difficulty 1 to 4; other values keep the
    /// template's. Called by the spawner before the neighbor's first frame.
    void SetDifficulty(int diff);
    /// The agent's speed at the highest difficulty, units per second.
    static float TopSpeed();
    int difficulty() const { return difficulty_; }

    /// One decision step of the chase.
    void RunFunctionality();
    /// Picks a wander point, makes it the target and returns its position; none without points.
    bool SetRandomPoint(engine::Vector3& position);
    /// A runner back in play (the revive): chaseable again, but left alone for the first
    /// `seconds` of play. The Neighbor turns to another runner out in the open, or wanders
    /// until then.
    void Spare(engine::GameObject& runner, float seconds);

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    GridManager* Grid();
    /// The runner to chase, or −1.
    int ChooseRunner();
    void Wander(GridManager& grid);
    void Chase(int idx);
    /// Leaves a runner it cannot get at for a wander leg, once the chase got nowhere for
    /// `kOutOfReachSeconds`.
    void GiveUpIfOutOfReach(float distance);
    /// The getting-nowhere clock of a chase that begins now, from where the Neighbor stands.
    void StartChaseClock();
    /// Starts walking to a new wander point; false without points.
    bool NewLeg();
    bool InState(const std::string& state) const;
    void Trigger(const std::string& name);
    void ShowRunEffect(bool shown);

    /// The revived runner, while it is left alone.
    bool Spared(const engine::GameObject* runner) const;

    int difficulty_ = 0;
    engine::Ref<engine::GameObject> spared_;
    float spareLeft_ = 0;  ///< game seconds of play the revived runner is still left alone
    float legSeconds_ = 0;  ///< longest the current wander leg may take
    float standingSince_ = 0;     ///< game time of the last progress in a chase
    engine::Vector3 standingAt_;  ///< where it was then
    bool chaseStarted_ = false;   ///< the clock above runs for the chase under way
    float legStartedAt_ = 0;
    /// Where the chased runner stood when its way was last asked for.
    engine::Vector3 chasedAt_;
    bool chasing_ = false;
    engine::HeldRef<GridManager> grid_;  ///< read every physics step
};
