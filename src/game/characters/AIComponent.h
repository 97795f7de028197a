#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/States.h"
#include "platform/core/Component.h"
#include "platform/core/HeldRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class NavMeshAgent;
}  // namespace engine
class GridManager;
class TileBehavior;

/// A computer runner. It walks from locked tile to locked tile, unlocking each it steps on;
/// when its Enemy comes within `enemyDetectDistance` it runs to the nearest free safe zone and
/// waits there until the Enemy has moved away; once no locked tile is left it opens the gate
/// and heads for an escape point. Caught, it freezes, sinks through the floor after 2.5 s and
/// disappears. Decisions are made once per physics step; every distance is judged in the
/// ground plane (see PlaneDistance.h).
///
/// When the player is the Neighbor, a runner reaching an exit loses the match for the player.
///
/// Beyond the plain rules it never stalls: a tile it cannot reach (its path ends short, or
/// the tile lies off the walkable area) is passed over for `unreachableRetrySeconds`, and
/// after three such tries dropped only when no runner can reach it on the mesh (RunnerReach);
/// while a locked tile can be reached it never escapes, so the gates stay shut; once every
/// locked tile left is given up, they count as unlocked and it escapes. An escape
/// point it cannot reach is exchanged for another; it never waits on a stopping distance
/// below what its agent is sure to reach; a runner
/// back in `run` with its agent off (it settled in a zone once the floor was done) leaves the
/// zone. It frees only a zone it occupied itself, and never settles in a zone taken meanwhile.
///
/// Children: child 0 is the caught marker, child 1 the running effect.
/// Template keys: "enemyDetectDistance", "sinkSpeed", "unreachableRetrySeconds" and the clips'
/// resource paths "gameOverRunner", "gameOverNeighbor" (played only while the sound controller
/// exists).
class AIComponent : public engine::Component {
public:
    engine::NavMeshAgent* agent = nullptr;
    States currentState = States::run;
    /// The tile-scan order (0 to 3) of the previous SetPoint.
    int flip = 0;
    engine::GameObject* self = nullptr;
    /// The current destination: a tile, a safe zone or an escape point.
    engine::Vector3 currentPosition;
    engine::Ref<TileBehavior> currentTile;
    engine::Animator* anim = nullptr;
    bool escaped = false;
    bool safepointSet = false;
    bool caught = false;
    bool startSink = false;
    /// Index of the chosen safe zone in the arena's lists; −1 before the first choice.
    int safezoneId = -1;
    /// Distance at or under which the runner flees.
    float enemyDetectDistance = 6;
    /// Sinking speed once caught, units per second.
    float sinkSpeed = 2;
    engine::GameObject* runParticle = nullptr;
    /// Plays the clips below as one-shots.
    engine::AudioSource* aSource = nullptr;
    std::shared_ptr<const engine::AudioClip> gameOverRunner;    ///< this runner is caught
    std::shared_ptr<const engine::AudioClip> gameOverNeighbor;  ///< it escapes while the player is the Neighbor
    /// Seconds a tile found unreachable is passed over before it is tried again.
    float unreachableRetrySeconds = 3;

    /// The Neighbor this runner watches; none when the match has no Neighbor.
    engine::GameObject* Enemy() const { return enemy.get(); }
    void SetEnemy(engine::GameObject* neighbor) { enemy = neighbor; }

    void ChangeState(States state) { currentState = state; }
    /// Chooses the next locked tile as destination, or starts the escape when none is left.
    void SetPoint();
    /// Takes tile i as destination if it is locked.
    bool PointSetFunctionality(int i);
    /// Switches to the escape and opens the gate.
    void StartEscape();
    /// Captures this runner (once).
    void Caught();
    /// Takes the runner out of play at once, then lets it sink after 2.5 s of game time.
    engine::Routine SinkDelay();

    /// The zone this runner occupies now, or −1.
    int occupiedZone() const { return occupiedZone_; }

    void Configure(const engine::Json& j);

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// Tries so far and when to try again, for a tile whose way was found blocked.
    struct Unreachable {
        float retryAt = 0;
        std::uint8_t failures = 0;
    };

    GridManager* Grid();
    void Sink();
    /// The Enemy moved away: back to `run`, out of the zone it occupies.
    void Leave(GridManager& grid);
    void Run(GridManager& grid);
    void Escape(GridManager& grid);
    void SafeZone(GridManager& grid);
    int NearestFreeZone(const GridManager& grid) const;
    /// Takes the runner out of the zone it occupies, freeing that zone.
    void LeaveZone(GridManager& grid);
    /// Frees the zone this runner settled in, if any.
    void FreeOccupiedZone(GridManager& grid);
    /// Sets the destination when it changed or the agent lost it (the agent keeps a repeated one).
    void Head(engine::Vector3 target);
    /// Within reach of `currentPosition`, or the agent halted at it.
    bool Arrived(float distance) const;
    /// The way to `currentPosition` is blocked: the path ends short of it, the agent halted
    /// away from it, or it came no nearer for a while.
    bool Blocked(float distance);
    bool Skipped(int tile) const;
    void MarkUnreachable(int tile);
    /// A locked tile is left that is only passed over for now, or that was given up but some
    /// runner can reach again (it is taken back).
    bool LockedTileWaiting(const GridManager& grid);
    /// Counts every locked tile left as unlocked; called once all are given up.
    void WriteOffGivenUpTiles(GridManager& grid);
    /// Some runner in play can walk to tile `tile` on the mesh now.
    bool Reachable(const GridManager& grid, int tile) const;
    float Now() const;
    bool InState(const std::string& state) const;
    void Trigger(const std::string& name);
    void ShowRunEffect(bool shown);

    engine::Ref<engine::GameObject> enemy;
    engine::HeldRef<GridManager> grid_;  ///< read every physics step
    int occupiedZone_ = -1;
    int currentTileIndex_ = -1;
    engine::Vector3 requested_;
    bool hasRequested_ = false;
    float escapeRetryAt_ = 0;
    engine::Vector3 progressTarget_;        ///< what the progress below is measured against
    float progressBest_ = 0;                ///< nearest it came to it
    float progressSince_ = 0;               ///< when it last came nearer
    std::vector<Unreachable> unreachable_;  ///< by tile index, sized at the first tile choice
};
