#pragma once

#include <vector>

#include "game/autopilot/PointerDrag.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
}
class AIComponent;
class EnemyAI;
class GridManager;
class LMF_GamePlay;
class PlayerControls;
class TileBehavior;

/// A bot that plays the player's side of every match through the pointer, as a person would:
/// it taps the tap-to-play overlay and then drags to steer. It never moves a character itself,
/// so whatever it achieves the controls, physics and rules of the game allowed.
///
/// As a runner it walks to the nearest locked tile, runs to the nearest free safe zone when the
/// Neighbor comes within `dangerDistance`, waits there until the Neighbor is `clearDistance`
/// away, and heads for the nearest exit once the gates sink. As the Neighbor it chases the
/// nearest runner, into its safe zone if need be: a zone keeps runners off the computer
/// Neighbor's paths, but the player's Neighbor catches any runner it touches. Paths come from
/// the navigation mesh and keep clear of holes, so holes and walls are walked around.
///
/// It decides on game time every `decisionSeconds`, which is also its reaction time: a person
/// is not instant, and the faster the Neighbor (the higher the difficulty) the more often that
/// delay costs a runner.
class Autopilot : public engine::Component {
public:
    /// Neighbor distance (world units, ground plane) at which the runner runs for cover.
    float dangerDistance = 2.5f;
    /// Neighbor distance at which a hidden runner comes out again.
    float clearDistance = 3.5f;
    /// Game seconds between decisions. [Limit: > 0]
    float decisionSeconds = 0.2f;
    /// Game seconds a hidden runner waits before it goes for a tile the Neighbor is nearer to.
    float patienceSeconds = 6.0f;
    /// Game seconds without progress after which the current goal is given up for a while.
    float stuckSeconds = 1.5f;

    /// Attract mode: after each match the bot also presses on from the end dialogue (next
    /// after a win, replay after a loss) and closes every interstitial it meets, so play goes
    /// on for ever. Off in simulations, where a match ends at its dialogue.
    bool playOn = false;
    /// Real seconds the bot looks at an end dialogue before pressing on.
    float dialogueSeconds = 2.5f;

    /// What the bot is doing, for logs and tests.
    enum class Goal { Waiting, Tapping, Unlocking, Hiding, Evading, Staying, Escaping, Chasing };
    Goal goal() const { return goal_; }
    static const char* GoalName(Goal goal);

protected:
    void Update() override;

private:
    struct Cast {
        engine::Ref<GridManager> arena;
        engine::Ref<PlayerControls> player;
        engine::Ref<EnemyAI> neighbor;
        std::vector<engine::Ref<AIComponent>> runners;
    };

    bool TapToPlayShown();
    /// Attract mode: presses on from a shown end dialogue; true while one is shown. After a
    /// loss it takes the revive when offered (once an arena), else replays.
    bool EndDialogueShown();
    bool ReviveOffered(const LMF_GamePlay& flow) const;
    /// Attract mode: closes the revive's rewarded video once it has paid; true while it shows.
    bool RevivedVideoShown();
    /// Attract mode: closes a full-screen interstitial (the sandbox's or a house ad) after a
    /// look at it; true while one is shown.
    bool InterstitialShown();
    /// Taps the middle of `button` (its widget's rectangle, else the middle of the screen).
    void TapOn(const engine::GameObject& button);
    void FindCast(GridManager& arena);
    void Decide(GridManager& arena, PlayerControls& player);
    void DecideRunner(GridManager& arena, PlayerControls& player);
    void DecideNeighbor(PlayerControls& player);
    /// In a safe zone: out for a tile when it is safe, else wait in the zone's middle.
    void StayOrLeave(const GridManager& arena, engine::Vector3 me, float distance);
    /// Out in the open with the Neighbor near: a zone reached first, else the safest floor.
    void TakeCover(const GridManager& arena, engine::Vector3 me);
    /// Heads for `target` with `goal`; false (and the target avoided for a while) when no
    /// path reaches it. With `keepFromThreat`, by the floor only, that far from the Neighbor.
    bool GoTo(Goal goal, engine::Vector3 from, engine::Vector3 target, float keepFromThreat = 0);
    /// Plans a path to `target`; false when none reaches it.
    bool Plan(engine::Vector3 from, engine::Vector3 target);
    /// The runner reaches `point` well before the Neighbor could.
    bool SafeToReach(engine::Vector3 me, engine::Vector3 point) const;
    void Avoid(engine::Vector3 target);
    bool Avoided(engine::Vector3 point) const;
    bool LockedTileAt(const GridManager& arena, engine::Vector3 point) const;
    /// A path over the floor's cells (side to side, never over a hole) when the mesh has none:
    /// taken safe zones are cut out of the mesh, not out of the floor. With `keepFromThreat`,
    /// no cell that near the Neighbor but the one it starts on.
    bool FloorRoute(engine::Vector3 from, engine::Vector3 target, float keepFromThreat = 0);
    /// Drops the turning points of a floor route that straight hole-free lines make needless.
    void StraightenOverFloor();
    /// True when the straight line keeps `kHoleClearance` from every hole.
    bool ClearOfHoles(engine::Vector3 from, engine::Vector3 to) const;
    /// Pushes the path's turning points out to `kHoleClearance` from every hole.
    void KeepClearOfHoles();
    void Steer(PlayerControls& player);
    void Stop();
    void NoteProgress(engine::Vector3 position);

    /// The nearest locked tile not given up on; with `safeOnly`, only one reached well before
    /// the Neighbor.
    TileBehavior* NearestLockedTile(const GridManager& arena, engine::Vector3 from, bool safeOnly = true) const;
    bool NearestFreeSafezone(const GridManager& arena, engine::Vector3 from, engine::Vector3 threat,
                             engine::Vector3& out) const;
    engine::Vector3 NearestSafezoneMiddle(const GridManager& arena, engine::Vector3 from) const;
    bool NearestExit(const GridManager& arena, engine::Vector3 from, engine::Vector3& out) const;

    Cast cast_;
    engine::Ref<engine::Camera> camera_;  ///< the main camera, looked up once it is needed
    std::vector<engine::Vector3> holes_;  ///< middles of the arena's holes
    engine::Vector2 holeHalf_;            ///< a hole's half size in x and z
    PointerDrag drag_;
    Goal goal_ = Goal::Waiting;
    std::vector<engine::Vector3> path_;
    std::size_t corner_ = 0;
    /// Where the bot is heading and why; a goal is kept until it is reached or given up.
    bool hasTarget_ = false;
    Goal targetGoal_ = Goal::Waiting;
    engine::Vector3 target_;
    engine::Vector3 threat_;         ///< where the Neighbor was at the last decision (far off when none)
    engine::Vector3 threatStillAt_;  ///< where the Neighbor has stood since `threatStillSince_`
    double threatStillSince_ = 0;
    struct Avoided_ {
        engine::Vector3 point;
        double until;  ///< game time
    };
    std::vector<Avoided_> avoided_;  ///< targets given up on, left alone for a while
    double nextDecision_ = 0;
    double lastTap_ = -1;
    double adSeenAt_ = -1;  ///< real time the shown interstitial was first seen; -1 while none
    double stayingSince_ = 0;  ///< game time the runner last came into a safe zone
    bool gatesOpen_ = false;   ///< the gates of this arena have sunk, or are sinking
    bool wasHidden_ = false;
    bool daring_ = false;     ///< out of patience: heading for a tile nearer the Neighbor
    int tilesSeen_ = -1;      ///< locked tiles left, as last counted
    double tilesSeenAt_ = 0;  ///< game time that count last changed
    double dialogueSince_ = -1;
    engine::Ref<GridManager> revivedAsked_;  ///< the arena whose revive the bot asked for
    engine::Vector3 progressPoint_;
    double progressTime_ = 0;
};
