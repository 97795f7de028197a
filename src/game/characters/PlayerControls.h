#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/HeldRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Input;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine
class GridManager;
class Safezone;
class TileBehavior;

/// The character the human player steers, as a runner (`isNeighbor` false) or as the
/// Neighbor. A drag on the screen steers: the vector from where the pointer went down to where
/// it is now, taken as world x and y through the main camera at depth −105, sets the running
/// direction and, up to `speed`, the running speed (world x drives x and world y drives z, both
/// negated, which undoes the mirror of a point behind the camera). The speed grows with the
/// drag up to a drag of `fullSpeedDrag` × the screen's height, so a hand can run slowly past a
/// hole and a longer drag runs at `speed`.
///
/// It also decides the player's side of every ending it takes part in (a hole, a catch, the
/// exit, the last runner caught), reports it to GameManager and clears GameStart.
///
/// A body that is not being steered comes to rest as on a floor with friction: the Rigidbody's
/// authored linear damping applies whenever the player does not steer (released, waiting,
/// caught, the match over) and is lifted while steering, so steering still reaches `speed`.
///
/// Children: a runner shows child 1 while running and child 0 once caught; a neighbor shows
/// child 0 while running.
///
/// Template keys: "isNeighbor", "speed", "rotationSpeed", "fullSpeedDrag", and the clips' resource paths
/// "gameOverRunner", "gameOverNeighbor", "gamewinRunner", "gameWinNeighbor". Sounds play only
/// while the sound controller exists (GameManager::IsSFXControllerAvailable).
class PlayerControls : public engine::Component {
public:
    /// World x and y of the pointer where the current press began; (0, 0) after a release.
    engine::Vector2 beginVector;
    /// World x and y of the pointer in the latest frame of the current press; (0, 0) after a release.
    engine::Vector2 endVector;
    /// The last steering vector (length at most 1).
    engine::Vector2 direction;
    engine::Animator* anim = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::GameObject* player = nullptr;
    /// Never given a destination: enabled outside safe zones, so the Neighbor may chase it.
    engine::NavMeshAgent* agent = nullptr;
    /// Turning rate factor: the rotation moves this fraction per second towards the motion.
    float rotationSpeed = 2;
    /// Top speed, units per second.
    float speed = 4;
    /// Drag for top speed, as a share of the screen's height (0.1: 72 of a 720-high screen's
    /// units). [Limit: 0.01..1]
    float fullSpeedDrag = 0.1f;
    bool isNeighbor = true;
    /// Set once this runner was caught; input is ignored for the rest of the match.
    bool caught = false;
    engine::GameObject* runParticle = nullptr;
    /// Plays the end-of-match clips as one-shots.
    engine::AudioSource* aSource = nullptr;
    /// The floor tile most recently entered.
    engine::Ref<TileBehavior> tb;
    std::shared_ptr<const engine::AudioClip> gameOverRunner;    ///< caught, or fallen into a hole (runner)
    std::shared_ptr<const engine::AudioClip> gameOverNeighbor;  ///< fallen into a hole (neighbor)
    std::shared_ptr<const engine::AudioClip> gamewinRunner;     ///< the exit reached
    std::shared_ptr<const engine::AudioClip> gameWinNeighbor;   ///< the last runner caught

    /// The player's scoring events this match: tiles newly unlocked, runners caught.
    int ScoreFactor() const { return scoreFactor; }
    void SetScoreFactor(int value) { scoreFactor = value; }

    /// This runner is caught: the match is lost (once); a neighbor or a runner caught before
    /// only logs.
    void Caught();
    /// Samples the pointer; runs every frame while the match runs and this character is free.
    void MovementInput();
    /// Sets the body's velocity.
    void Move(engine::Vector3 d);
    /// The rotation one physics step further towards the body's motion.
    engine::Quaternion LookRotation() const;
    /// Waits 1 s of real time, then ends the match (GameStart false).
    engine::Routine DelayAiStop();
    /// Back into play after a lost match (the revive): caught state, caught marker and a
    /// hole's fall undone, the runner put down at `at`, hidden in `zone` when one is given
    /// (agent off, the zone taken) and out on the floor otherwise. Tiles stay as unlocked.
    void Revive(engine::Vector3 at, Safezone* zone);

    /// World length (at the pointer's depth, through the main camera) of a drag that runs at top
    /// speed; 1 without a camera.
    float FullSpeedDrag();

    /// Depth of the pointer's world point: behind the camera, so the drag comes out mirrored.
    static constexpr float kPointerDepth = -105.0f;

    void Configure(const engine::Json& j);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collider& other) override;

private:
    GridManager* Grid();
    engine::Camera* MainCamera();
    /// The pointer's world x and y this frame.
    engine::Vector2 PointerWorld();
    void Steer(GridManager& grid);
    /// Lifts the rest damping while steering, puts it back otherwise.
    void SetSteered(bool steered);
    void ShowRunEffect(bool shown);
    bool InState(const std::string& state) const;
    void Trigger(const std::string& name);
    void EnterHole(engine::GameObject& hole, GridManager& grid);
    void CatchRunner(engine::GameObject& runner, GridManager& grid);

    /// Leaving a zone frees it; the agent comes back on only once the runner has left every
    /// zone it hid in (stepping from one zone straight into the next keeps it hidden).
    void LeaveZone(Safezone& zone);

    int scoreFactor = 0;
    /// The fall of the hole this character went into, undone by a revive.
    engine::Ref<engine::Animator> fall_;
    /// The zones this runner hid in and still stands in.
    std::vector<engine::Ref<Safezone>> hidingIn_;
    float restDamping = 0;  ///< the Rigidbody's authored damping, applied while not steered
    engine::HeldRef<GridManager> grid_;  ///< read every physics step
    engine::Ref<engine::Camera> camera_;
    engine::Input* input_ = nullptr;
};
