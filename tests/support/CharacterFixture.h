#pragma once

#include <string>

#include "game/GridManager.h"
#include "platform/math/Vector3.h"
#include "support/ArenaFixture.h"

class AIComponent;
class EnemyAI;
class PlayerControls;
namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace testsupport {

/// A laid-out arena with characters placed by hand: computer runners, Neighbors and the
/// player's characters from their templates, and plain stand-ins, at chosen points.
/// Step() runs frames of exactly one physics step (0.02 s).
class CharacterFixture : public ArenaFixture {
protected:
    /// Lays out a W × H arena for `players` runners (seed fixed per call) with the player on `side`.
    GridManager& Arena(PlayerType side = PlayerType::Runner, int size = 10, int players = 3, unsigned seed = 7);

    /// A computer runner (AIRunners/RunnerA) at `at`, its agent on and tuned as the spawner does.
    AIComponent& Runner(engine::Vector3 at);
    /// A computer Neighbor (AINeighbor/NeighborA) at `at` with the given difficulty.
    EnemyAI& Neighbor(engine::Vector3 at, int difficulty = 2);
    /// The player's runner (PlayerRunners/RunnerA) or Neighbor (PlayerNeighbor/NeighborA).
    PlayerControls& PlayerRunner(engine::Vector3 at);
    PlayerControls& PlayerNeighbor(engine::Vector3 at);
    /// An object with only a name, tag and position (a Neighbor stand-in, a target).
    engine::GameObject& Marker(engine::Vector3 at, const std::string& tag = "Untagged");

    /// Frames of one physics step each; the first also runs the Starts of new components.
    void Step(int steps = 1);
    /// Steps until `done` holds or `seconds` of game time passed; true when it held.
    template <class Done>
    bool StepUntil(Done done, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            Step();
            if (done()) return true;
        }
        return false;
    }

    /// The first piece of the arena with `tag` (a failure, and the arena itself, when none has it).
    engine::GameObject& Tagged(const std::string& tag);
    /// The collider of `o`, which must have one.
    static engine::Collider& ColliderOf(engine::GameObject& o);

    /// Where a piece stands, on the floor's surface (y 0.1).
    engine::Vector3 OnFloor(const engine::GameObject& piece) const;
    /// The index of the safe zone nearest the arena's centre that lies away from the walls.
    int InnerSafezone() const;
    /// A row z = r whose cells x = −2 … 2 are floor tiles with no hole next to them, away from
    /// the walls, so characters put there stand exactly where they are put and run freely.
    float OpenRow() const;
    /// Unlocks every tile but those listed (LevelTiles follows).
    void UnlockAllBut(std::initializer_list<int> keep);

    static constexpr float kStep = 0.02f;
    static constexpr float kFloor = 0.1f;

private:
    engine::GameObject& Spawn(const std::string& path, engine::Vector3 at);
};

}  // namespace testsupport
