#pragma once

#include <vector>

#include "assembly/autopilot/BotGoal.h"
#include "assembly/autopilot/BotMemory.h"
#include "assembly/autopilot/BotRoute.h"
#include "assembly/autopilot/BotRules.h"
#include "assembly/autopilot/BotSituation.h"
#include "assembly/autopilot/PointerDrag.h"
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

/// A bot that plays the player's side of every match through the pointer, as a person would:
/// it taps the tap-to-play overlay and then drags to steer. It never moves a character itself,
/// so whatever it achieves the controls, physics and rules of the game allowed.
///
/// What it does is decided by ordered tables of named rules (`RunnerRules`, `NeighborRules`)
/// on a `BotSituation` gathered at each decision; a rule names its target and the kind of way
/// there, which `BotRoute` finds. `BotMemory` keeps what carries from one decision to the next
/// and starts afresh with every arena. This component is the shell round them: the taps, the
/// dialogues, the cadence of decisions and the steering. It logs "rule: reason" whenever the
/// deciding rule changes.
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

    using Goal = BotGoal;
    Goal goal() const { return goal_; }
    /// The rule that took the last decision ("" before the first).
    const char* rule() const { return rule_; }
    /// Times the deciding rule changed in this arena, and that per game second of it.
    int ruleSwitches() const { return ruleSwitches_; }
    double RuleSwitchesPerSecond() const;

protected:
    void Update() override;
    void OnDestroy() override;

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
    /// Taps `target` unless the last tap was under kTapInterval ago (a tap that showed nothing
    /// yet is not doubled); true when it tapped.
    bool TapWhenDue(const engine::GameObject& target);
    void FindCast(GridManager& arena);
    void Decide(GridManager& arena, PlayerControls& player);
    BotSituation Sense(const GridManager& arena, const PlayerControls& player) const;
    std::optional<BotSituation::Prey> NearestPrey(engine::Vector3 me) const;
    /// Heads where `decision` says; false (and its target avoided for a while) when no way
    /// reaches it.
    bool Follow(const GridManager& arena, const BotSituation& situation, const BotDecision& decision);
    void NoteRule(const BotChoice& choice);
    /// Logs the rule switches per game second of the arena that ends.
    void LogRuleSwitches() const;
    void Steer(PlayerControls& player);
    void Stop();

    Cast cast_;
    engine::Ref<engine::Camera> camera_;  ///< the main camera, looked up once it is needed
    BotRoute route_;
    BotMemory memory_;
    PointerDrag drag_;
    Goal goal_ = Goal::Waiting;
    std::vector<engine::Vector3> path_;
    std::size_t corner_ = 0;
    double nextDecision_ = 0;
    const char* rule_ = "";
    int ruleSwitches_ = 0;
    double arenaSince_ = 0;  ///< game time the current arena's cast was found
    double lastTap_ = -1;
    double adSeenAt_ = -1;  ///< real time the shown interstitial was first seen; -1 while none
    double dialogueSince_ = -1;
    engine::Ref<GridManager> revivedAsked_;  ///< the arena whose revive the bot asked for
};
