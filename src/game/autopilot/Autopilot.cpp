#include "game/autopilot/Autopilot.h"

#include <cmath>
#include <limits>

#include "framework/LMF_GamePlay.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/ui/Widget.h"

using engine::Vector3;

namespace {

/// Ground-plane distance: characters and the points they aim at stand at different heights.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// A corner counts as reached this close (world units): about a step of the character at top speed.
constexpr float kCornerReach = 0.25f;
/// Real seconds between two taps on the overlay, so a tap that showed nothing yet is not doubled.
constexpr double kTapInterval = 0.5;
/// Game seconds a given-up tile is left alone.
constexpr double kSkipSeconds = 4.0;

bool Exposed(const AIComponent& runner) {
    const engine::NavMeshAgent* agent = runner.agent;
    return runner.isActiveAndEnabled() && agent && agent->isActiveAndEnabled() && !runner.caught &&
           !runner.escaped;
}

}  // namespace

const char* Autopilot::GoalName(Goal goal) {
    switch (goal) {
        case Goal::Waiting: return "waiting";
        case Goal::Tapping: return "tapping";
        case Goal::Unlocking: return "unlocking";
        case Goal::Hiding: return "hiding";
        case Goal::Staying: return "staying";
        case Goal::Escaping: return "escaping";
        case Goal::Chasing: return "chasing";
        case Goal::Luring: return "luring";
    }
    return "?";
}

void Autopilot::Update() {
    if (playOn && EndDialogueShown()) return;
    if (TapToPlayShown()) return;
    GridManager* arena = GameManager::Instance().gManager.get();
    if (!arena || !arena->GameStart) {
        Stop();
        goal_ = Goal::Waiting;
        return;
    }
    if (cast_.arena.get() != arena) FindCast(*arena);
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
    const double now = world().time().unscaledTime;
    if (lastTap_ < 0 || now - lastTap_ >= kTapInterval) {
        lastTap_ = now;
        TapOn(*overlay);
    }
    return true;
}

bool Autopilot::EndDialogueShown() {
    LMF_GamePlay* flow = GameManager::Instance().GC.get();
    if (!flow) return false;
    auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
    engine::GameObject* button = nullptr;
    if (shown(flow->GameWinDialogue))
        button = shown(flow->GameWinNextButton) ? flow->GameWinNextButton.get() : flow->GameWinMenuButton.get();
    else if (shown(flow->GameLooseDialogue))
        button = flow->replayButton.get();
    if (!button || !button->activeInHierarchy()) {
        dialogueSince_ = -1;
        return false;
    }
    Stop();
    goal_ = Goal::Waiting;
    const double now = world().time().unscaledTime;
    if (dialogueSince_ < 0) dialogueSince_ = now;
    if (now - dialogueSince_ >= dialogueSeconds && (lastTap_ < 0 || now - lastTap_ >= kTapInterval)) {
        lastTap_ = now;
        TapOn(*button);
    }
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
    cast_ = Cast{};
    cast_.arena = &arena;
    cast_.player = world().FindObjectOfType<PlayerControls>();
    cast_.neighbor = world().FindObjectOfType<EnemyAI>();
    for (AIComponent* runner : world().FindObjectsOfType<AIComponent>()) cast_.runners.emplace_back(runner);
    path_.clear();
    tile_ = nullptr;
    skipped_ = nullptr;
}

void Autopilot::Decide(GridManager& arena, PlayerControls& player) {
    NoteProgress(player.gameObject().position());
    if (player.isNeighbor) DecideNeighbor(arena, player);
    else DecideRunner(arena, player);
}

void Autopilot::DecideRunner(GridManager& arena, PlayerControls& player) {
    const Vector3 me = player.gameObject().position();
    Vector3 target;
    if (arena.OpenGate && NearestExit(arena, me, target)) {
        goal_ = Goal::Escaping;
        if (!Plan(me, target)) path_ = {me, target};
        return;
    }
    const EnemyAI* neighbor = cast_.neighbor.get();
    const bool threatened = neighbor && neighbor->isActiveAndEnabled();
    const Vector3 threat = threatened ? neighbor->gameObject().position() : Vector3{};
    const float distance = threatened ? Flat(me, threat) : std::numeric_limits<float>::infinity();
    const engine::NavMeshAgent* agent = player.gameObject().GetComponent<engine::NavMeshAgent>();
    const bool hidden = agent && !agent->enabled();
    if (hidden && distance < clearDistance) {
        goal_ = Goal::Staying;
        Stop();
        return;
    }
    if (distance < dangerDistance && NearestFreeSafezone(arena, me, threat, target)) {
        goal_ = Goal::Hiding;
        if (!Plan(me, target)) path_ = {me, target};
        return;
    }
    goal_ = Goal::Unlocking;
    TileBehavior* tile = tile_.get();
    if (!tile || tile->IsUnlocked()) tile = NearestLockedTile(arena, me);
    tile_ = tile;
    if (!tile) {
        Stop();
        return;
    }
    if (!Plan(me, tile->gameObject().position())) {
        skipped_ = tile;
        skippedUntil_ = world().time().time + kSkipSeconds;
        tile_ = nullptr;
    }
}

void Autopilot::DecideNeighbor(GridManager& arena, PlayerControls& player) {
    const Vector3 me = player.gameObject().position();
    if (AIComponent* runner = NearestExposedRunner(me)) {
        goal_ = Goal::Chasing;
        const Vector3 at = runner->gameObject().position();
        if (!Plan(me, at)) path_ = {me, at};
        return;
    }
    goal_ = Goal::Luring;
    const Vector3 point = LurePoint(arena);
    if (!Plan(me, point)) Stop();
}

bool Autopilot::Plan(Vector3 from, Vector3 target) {
    auto* nav = world().FindService<engine::NavigationWorld>();
    corner_ = 1;
    if (!nav || !nav->FindPath(from, target, path_)) {
        path_.clear();
        return false;
    }
    // The mesh ends short of a target off it (a safe zone's middle, an exit): walk the rest.
    if (Flat(path_.back(), target) > kCornerReach) path_.push_back(target);
    return true;
}

void Autopilot::Steer(PlayerControls& player) {
    const Vector3 me = player.gameObject().position();
    while (corner_ < path_.size() && Flat(me, path_[corner_]) < kCornerReach) ++corner_;
    const engine::Camera* camera = engine::Camera::main(world());
    if (corner_ >= path_.size() || !camera) {
        Stop();
        return;
    }
    const Vector3 to = path_[corner_];
    const float length = Flat(me, to);
    engine::Vector2 direction{(to.x - me.x) / length, (to.z - me.z) / length};
    // Ease into the last corner instead of overshooting it at top speed.
    if (corner_ + 1 == path_.size() && length < 0.5f) direction = direction * std::max(0.3f, length * 2);
    auto& screen = world().Service<engine::Screen>();
    const engine::Vector2 anchor{screen.width() * 0.5f, screen.height() * 0.4f};
    drag_.Steer(world().Service<engine::Input>(), *camera, anchor, direction);
}

void Autopilot::Stop() {
    path_.clear();
    corner_ = 0;
    drag_.Release(world().Service<engine::Input>());
}

void Autopilot::NoteProgress(Vector3 position) {
    const double now = world().time().time;
    if (Flat(position, progressPoint_) > 0.3f || goal_ == Goal::Staying || path_.empty()) {
        progressPoint_ = position;
        progressTime_ = now;
        return;
    }
    if (now - progressTime_ < stuckSeconds) return;
    // Held up (by a runner in the way, a closed gate): leave this goal alone for a while.
    skipped_ = tile_;
    skippedUntil_ = now + kSkipSeconds;
    tile_ = nullptr;
    progressTime_ = now;
}

TileBehavior* Autopilot::NearestLockedTile(const GridManager& arena, Vector3 from) const {
    TileBehavior* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const bool skipping = world().time().time < skippedUntil_;
    for (TileBehavior* tile : arena.Tiles) {
        if (!tile || tile->IsUnlocked() || (skipping && skipped_.get() == tile)) continue;
        const float d = Flat(from, tile->gameObject().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = tile;
        }
    }
    return best;
}

bool Autopilot::NearestFreeSafezone(const GridManager& arena, Vector3 from, Vector3 threat, Vector3& out) const {
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < arena.safezones.size() && i < arena.safezoneBeh.size(); ++i) {
        const Safezone* zone = arena.safezoneBeh[i];
        if (!zone || !zone->IsFree()) continue;
        const Vector3 at = arena.safezones[i]->position();
        const float d = Flat(from, at);
        // A zone the Neighbor reaches first is no cover.
        if (Flat(threat, at) < d * 0.8f || d >= bestDistance) continue;
        bestDistance = d;
        out = at;
    }
    return std::isfinite(bestDistance);
}

bool Autopilot::NearestExit(const GridManager& arena, Vector3 from, Vector3& out) const {
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Vector3& exit : arena.escapePoint) {
        const float d = Flat(from, exit);
        if (d < bestDistance) {
            bestDistance = d;
            out = exit;
        }
    }
    return std::isfinite(bestDistance);
}

AIComponent* Autopilot::NearestExposedRunner(Vector3 from) const {
    AIComponent* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : cast_.runners) {
        AIComponent* runner = ref.get();
        if (!runner || !Exposed(*runner)) continue;
        const float d = Flat(from, runner->gameObject().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = runner;
        }
    }
    return best;
}

Vector3 Autopilot::LurePoint(const GridManager& arena) const {
    // The wander point farthest from the nearest hidden runner: hidden runners come out once
    // the Neighbor is well away.
    Vector3 best = cast_.player ? cast_.player->gameObject().position() : Vector3{};
    float bestScore = -1;
    for (const engine::GameObject* point : arena.RandomPoints) {
        if (!point) continue;
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& ref : cast_.runners)
            if (const AIComponent* runner = ref.get(); runner && !runner->caught && !runner->escaped)
                nearest = std::min(nearest, Flat(point->position(), runner->gameObject().position()));
        if (nearest > bestScore) {
            bestScore = nearest;
            best = point->position();
        }
    }
    return best;
}
