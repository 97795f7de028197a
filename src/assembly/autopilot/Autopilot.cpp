#include "assembly/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "framework/LMF_GamePlay.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

using engine::Vector3;

namespace {

/// A corner counts as reached this close (world units): about a step of the character at top speed.
constexpr float kCornerReach = 0.25f;
/// Real seconds between two taps on the overlay, so a tap that showed nothing yet is not doubled.
constexpr double kTapInterval = 0.5;
/// The mediation sandbox's rewarded video, drawn over the whole screen while it plays.
constexpr const char* kRewardedVideoView = "Sandbox Rewarded Video";
/// Full-screen interstitials and their close buttons: the mediation sandbox's test card and the
/// house ads' own. A window's test ads never close by themselves.
struct AdView {
    const char* root;
    const char* close;
};
constexpr AdView kInterstitialViews[] = {{"Sandbox Interstitial", "Card/Close"}, {"InterstitialAd(Clone)", "CloseBtn"}};
/// Real seconds the bot looks at an interstitial before closing it, as a person would.
constexpr double kAdLookSeconds = 1.5;
/// How much nearer (world units) a hidden runner must be to be chased before one in the open.
constexpr float kHiddenPenalty = 2.0f;
/// Where no Neighbor stands.
constexpr Vector3 kFarAway{1e6f, 0, 1e6f};

bool Exposed(const AIComponent& runner) {
    const engine::NavMeshAgent* agent = runner.agent;
    return runner.isActiveAndEnabled() && agent && agent->isActiveAndEnabled() && !runner.caught && !runner.escaped;
}

}  // namespace

void Autopilot::Update() {
    if (playOn && (RevivedVideoShown() || InterstitialShown() || EndDialogueShown())) return;
    if (TapToPlayShown()) return;
    GridManager* arena = GameManager::Instance().gManager.get();
    if (!arena || !arena->GameStart) {
        Stop();
        goal_ = Goal::Waiting;
        return;
    }
    if (cast_.arena.get() != arena) FindCast(*arena);
    // The gates sink once (when the floor is done, or a computer runner gives up the tiles left
    // and makes for an exit) and stay down; OpenGate only lasts while they sink.
    memory_.NoteGates(arena->OpenGate || arena->LevelTiles <= 0);
    PlayerControls* player = cast_.player.get();
    if (!player || !player->isActiveAndEnabled() || player->caught) {
        Stop();
        return;
    }
    if (world().time().time >= nextDecision_) {
        nextDecision_ = world().time().time + decisionSeconds;
        Decide(*arena, *player);
    }
    Steer(*player);
}

bool Autopilot::TapToPlayShown() {
    LMF_GamePlay* flow = GameManager::Instance().GC.get();
    engine::GameObject* overlay = flow ? flow->tapToPlay.get() : nullptr;
    if (!overlay || !overlay->activeInHierarchy()) return false;
    goal_ = Goal::Tapping;
    TapWhenDue(*overlay);
    return true;
}

bool Autopilot::EndDialogueShown() {
    LMF_GamePlay* flow = GameManager::Instance().GC.get();
    if (!flow) return false;
    auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
    engine::GameObject* button = nullptr;
    if (shown(flow->GameWinDialogue))
        button = shown(flow->GameWinNextButton) ? flow->GameWinNextButton.get() : flow->GameWinMenuButton.get();
    else if (shown(flow->GameLooseDialogue)) button = ReviveOffered(*flow) ? flow->ReviveButton.get() : flow->replayButton.get();
    if (!button || !button->activeInHierarchy()) {
        dialogueSince_ = -1;
        return false;
    }
    Stop();
    goal_ = Goal::Waiting;
    const double now = world().time().unscaledTime;
    if (dialogueSince_ < 0) dialogueSince_ = now;
    if (now - dialogueSince_ >= dialogueSeconds && TapWhenDue(*button) && button == flow->ReviveButton.get()) {
        revivedAsked_ = GameManager::Instance().gManager;  // once an arena: replay if no video pays
        dialogueSince_ = -1;
    }
    return true;
}

bool Autopilot::ReviveOffered(const LMF_GamePlay& flow) const {
    const engine::GameObject* offer = flow.ReviveButton.get();
    GridManager* arena = GameManager::Instance().gManager.get();
    return offer && offer->activeInHierarchy() && arena && revivedAsked_.get() != arena;
}

bool Autopilot::RevivedVideoShown() {
    // The revive's video has paid: close it, as a player would, to tap on into the match.
    LMF_GamePlay* flow = GameManager::Instance().GC.get();
    if (!flow || !flow->Revived()) return false;
    const engine::GameObject* video = world().Find(kRewardedVideoView);
    const engine::GameObject* close = video && video->activeInHierarchy() ? video->FindChildPath("Close") : nullptr;
    if (!close || !close->activeInHierarchy()) return false;
    Stop();
    goal_ = Goal::Waiting;
    TapWhenDue(*close);
    return true;
}

bool Autopilot::InterstitialShown() {
    const engine::GameObject* close = nullptr;
    for (const AdView& view : kInterstitialViews) {
        const engine::GameObject* root = world().Find(view.root);
        const engine::GameObject* c = root && root->activeInHierarchy() ? root->FindChildPath(view.close) : nullptr;
        if (c && c->activeInHierarchy()) close = c;
    }
    const double now = world().time().unscaledTime;
    if (!close) {
        adSeenAt_ = -1;
        return false;
    }
    Stop();
    goal_ = Goal::Waiting;
    if (adSeenAt_ < 0) adSeenAt_ = now;
    // A house ad's close button takes taps only once it has filled.
    const auto* button = close->GetComponent<engine::Button>();
    if (now - adSeenAt_ >= kAdLookSeconds && button && button->interactable) TapWhenDue(*close);
    return true;
}

bool Autopilot::TapWhenDue(const engine::GameObject& target) {
    const double now = world().time().unscaledTime;
    if (lastTap_ >= 0 && now - lastTap_ < kTapInterval) return false;
    lastTap_ = now;
    TapOn(target);
    return true;
}

void Autopilot::TapOn(const engine::GameObject& button) {
    auto& screen = world().Service<engine::Screen>();
    engine::Vector2 point{screen.width() * 0.5f, screen.height() * 0.5f};
    if (const auto* widget = button.GetComponent<engine::Widget>()) {
        const engine::Rect r = widget->ScreenRect();
        point = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    drag_.Tap(world().Service<engine::Input>(), point);
}

void Autopilot::FindCast(GridManager& arena) {
    LogRuleSwitches();
    cast_ = Cast{};
    cast_.arena = &arena;
    cast_.player = world().FindObjectOfType<PlayerControls>();
    cast_.neighbor = world().FindObjectOfType<EnemyAI>();
    for (AIComponent* runner : world().FindObjectsOfType<AIComponent>()) cast_.runners.emplace_back(runner);
    route_ = BotRoute(arena);
    memory_.Reset();
    path_.clear();
    rule_ = "";
    ruleSwitches_ = 0;
    arenaSince_ = world().time().time;
}

void Autopilot::Decide(GridManager& arena, PlayerControls& player) {
    const double now = world().time().time;
    const bool resting = goal_ == Goal::Staying || path_.empty();
    if (memory_.HeldUp(player.gameObject().position(), resting, now, stuckSeconds)) path_.clear();
    BotSituation situation = Sense(arena, player);
    // A runner making for an exit has left the Neighbor, the tiles and the zones behind.
    if (!player.isNeighbor && !(situation.gatesOpen && situation.NearestExit()))
        memory_.Watch(situation, arena.LevelTiles, now);
    const BotChoice choice = ChooseByRules(
        player.isNeighbor ? NeighborRules() : RunnerRules(), situation,
        [&](const BotDecision& decision) { return Follow(arena, situation, decision); });
    NoteRule(choice);
}

BotSituation Autopilot::Sense(const GridManager& arena, const PlayerControls& player) const {
    BotSituation s;
    s.tuning = {dangerDistance, clearDistance, patienceSeconds};
    s.me = player.gameObject().position();
    s.gatesOpen = memory_.gatesOpen();
    s.heading = memory_.heading();
    s.onPath = !path_.empty();
    s.avoided = memory_.Avoided(world().time().time);
    if (player.isNeighbor) {
        s.prey = NearestPrey(s.me);
        return s;
    }
    const EnemyAI* neighbor = cast_.neighbor.get();
    s.threat = neighbor && neighbor->isActiveAndEnabled() ? neighbor->gameObject().position() : kFarAway;
    s.threatDistance = FlatDistance(s.me, s.threat);
    s.speedRatio = player.speed > 0 ? EnemyAI::TopSpeed() / player.speed : 1.0f;
    s.hidden = player.agent && !player.agent->enabled();
    for (const TileBehavior* tile : arena.Tiles) {
        if (!tile) continue;
        s.tiles.push_back(tile->gameObject().position());
        if (!tile->IsUnlocked()) s.lockedTiles.push_back(s.tiles.back());
    }
    const std::size_t zones = std::min(arena.safezones.size(), arena.safezoneBeh.size());
    for (std::size_t k = 0; k < zones; ++k)
        if (arena.safezoneBeh[k] && arena.safezoneBeh[k]->IsFree() && arena.safezones[k])
            s.freeZones.push_back(arena.safezones[k]->position());
    for (const engine::GameObject* zone : arena.safezones)
        if (zone) s.zones.push_back(zone->position());
    s.exits = arena.escapePoint;
    return s;
}

std::optional<BotSituation::Prey> Autopilot::NearestPrey(Vector3 me) const {
    // The nearest runner, one out in the open first when two are about as near.
    const AIComponent* prey = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : cast_.runners) {
        const AIComponent* runner = ref.get();
        if (!runner || !runner->isActiveAndEnabled() || runner->caught || runner->escaped) continue;
        const float d = FlatDistance(me, runner->gameObject().position()) + (Exposed(*runner) ? 0.0f : kHiddenPenalty);
        if (d < best) best = d, prey = runner;
    }
    if (!prey) return std::nullopt;
    const Vector3 at = prey->gameObject().position();
    return BotSituation::Prey{at, FlatDistance(me, at), route_.ClearOfHoles(me, at)};
}

bool Autopilot::Follow(const GridManager& arena, const BotSituation& situation, const BotDecision& decision) {
    const double now = world().time().time;
    for (const Vector3& point : decision.giveUp) memory_.Avoid(point, now);
    goal_ = decision.goal;
    if (decision.route == BotRoute::Kind::Keep) return true;
    const BotRoute::Request request{decision.route,      situation.me,     decision.target,  situation.hidden,
                                    situation.gatesOpen, situation.threat, decision.keepAway};
    corner_ = 1;
    if (!route_.Plan(request, arena, world().FindService<engine::NavigationWorld>(), path_)) {
        memory_.Avoid(decision.target, now);
        return false;
    }
    // A straight line or a stand has no goal to keep heading for.
    if (decision.route == BotRoute::Kind::Straight || decision.route == BotRoute::Kind::Stand) memory_.DropHeading();
    else memory_.HeadFor(decision.goal, decision.target);
    if (path_.empty()) Stop();
    return true;
}

void Autopilot::NoteRule(const BotChoice& choice) {
    if (!choice.rule || std::strcmp(choice.rule->name, rule_) == 0) return;
    if (*rule_) ++ruleSwitches_;
    rule_ = choice.rule->name;
    engine::Log::Info(std::string(rule_) + ": " + choice.decision.reason);
}

void Autopilot::OnDestroy() { LogRuleSwitches(); }

void Autopilot::LogRuleSwitches() const {
    if (!*rule_) return;
    char line[96];
    std::snprintf(line, sizeof line, "Autopilot: %d rule switches, %.2f per game second", ruleSwitches_,
                  RuleSwitchesPerSecond());
    engine::Log::Info(line);
}

double Autopilot::RuleSwitchesPerSecond() const {
    const double seconds = world().time().time - arenaSince_;
    return seconds > 0 ? ruleSwitches_ / seconds : 0.0;
}

void Autopilot::Steer(PlayerControls& player) {
    const Vector3 me = player.gameObject().position();
    while (corner_ < path_.size() && FlatDistance(me, path_[corner_]) < kCornerReach) ++corner_;
    if (!camera_) camera_ = engine::Camera::main(world());
    const engine::Camera* camera = camera_.get();
    if (corner_ >= path_.size() || !camera) {
        Stop();
        return;
    }
    const Vector3 to = path_[corner_];
    const float length = FlatDistance(me, to);
    engine::Vector2 direction{(to.x - me.x) / length, (to.z - me.z) / length};
    // Ease into the last corner instead of overshooting it at top speed.
    if (corner_ + 1 == path_.size() && length < 0.5f) direction = direction * std::max(0.3f, length * 2);
    auto& screen = world().Service<engine::Screen>();
    const engine::Vector2 anchor{screen.width() * 0.5f, screen.height() * 0.4f};
    // A fifth longer than the controls need for top speed, so a drag a pixel short still runs
    // flat out; no longer, or the finger strays far from its press as the camera follows.
    drag_.fullSpeedLength = 1.2f * player.FullSpeedDrag();
    drag_.Steer(world().Service<engine::Input>(), *camera, anchor, direction);
}

void Autopilot::Stop() {
    path_.clear();
    corner_ = 0;
    drag_.Release(world().Service<engine::Input>());
}
