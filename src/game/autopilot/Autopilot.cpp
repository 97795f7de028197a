#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>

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
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

using engine::Vector3;

namespace {

/// Ground-plane distance: characters and the points they aim at stand at different heights.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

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
/// Close enough to a safe zone's middle to stand still there.
constexpr float kZoneMiddleReach = 0.1f;
/// How far off the mesh the bot looks for it (a safe zone's middle is about a cell from its edge).
constexpr float kOffMeshReach = 3.0f;
/// Game seconds a target given up on (no path, or held up on the way) is left alone.
constexpr double kAvoidSeconds = 4.0;
/// Targets this close are the same place (tiles and zones are a cell apart).
constexpr float kSamePoint = 0.1f;
/// Moving less than this over `stuckSeconds` is being held up.
constexpr float kProgressDistance = 0.3f;
/// The Neighbor's top speed over the player's runner's, at the highest difficulty (3.2 / 4).
constexpr float kNeighborSpeedRatio = 0.8f;
/// Head start (world units) a runner wants on the Neighbor before heading for a point: the
/// catch distance and a step or two.
constexpr float kSafetyMargin = 1.0f;
/// Distance at which the Neighbor runs straight at a runner instead of along the mesh.
constexpr float kPounceDistance = 2.0f;
/// How much nearer (world units) a hidden runner must be to be chased before one in the open.
constexpr float kHiddenPenalty = 2.0f;
/// Distance the bot keeps between its path and a hole's edge: its trigger's reach and a margin.
constexpr float kHoleClearance = 0.5f;
/// Head start (world units) over the Neighbor on the best open floor for the runner to run
/// rather than hide.
constexpr float kRoomToRun = 3.0f;
/// Neighbor distance at which a runner out of patience still turns back.
constexpr float kDaringDistance = 1.1f;
/// Targets this close (world units) are walked to in a straight line when no hole is near it.
constexpr float kStraightReach = 2.5f;
/// Spacing of the points a straight line is checked at.
constexpr float kLineSample = 0.1f;
/// A Neighbor that moved less than this (world units) for `patienceSeconds` stands still: boxed
/// in by taken zones, or standing guard.
constexpr float kStandingDistance = 0.5f;
/// How far a runner going round a Neighbor that stands still keeps from it: its catch reach
/// (0.9) and a margin.
constexpr float kGoRoundDistance = 1.5f;
/// Targets tried in one decision before the bot waits for the next.
constexpr int kPlanAttempts = 4;

/// The point of the axis-aligned box (`centre`, half sizes `half` in x and z) nearest (x, z).
engine::Vector2 ClosestOnBox(Vector3 centre, engine::Vector2 half, float x, float z) {
    return {std::clamp(x, centre.x - half.x, centre.x + half.x), std::clamp(z, centre.z - half.y, centre.z + half.y)};
}

/// Index of the point nearest `from` in the ground plane among `count` candidates: `at(i)` gives
/// candidate i's point (none to skip it), `accept(point)` may refuse it. The first of equals wins.
template <class At, class Accept>
std::optional<std::size_t> NearestIndex(std::size_t count, Vector3 from, At at, Accept accept) {
    std::optional<std::size_t> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<Vector3> p = at(i);
        if (!p) continue;
        const float d = Flat(from, *p);
        if (d < bestDistance && accept(*p)) bestDistance = d, best = i;
    }
    return best;
}

bool Exposed(const AIComponent& runner) {
    const engine::NavMeshAgent* agent = runner.agent;
    return runner.isActiveAndEnabled() && agent && agent->isActiveAndEnabled() && !runner.caught && !runner.escaped;
}

}  // namespace

const char* Autopilot::GoalName(Goal goal) {
    switch (goal) {
        case Goal::Waiting: return "waiting";
        case Goal::Tapping: return "tapping";
        case Goal::Unlocking: return "unlocking";
        case Goal::Hiding: return "hiding";
        case Goal::Evading: return "evading";
        case Goal::Staying: return "staying";
        case Goal::Escaping: return "escaping";
        case Goal::Chasing: return "chasing";
    }
    return "?";
}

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
    if (arena->OpenGate || arena->LevelTiles <= 0) gatesOpen_ = true;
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
    else if (shown(flow->GameLooseDialogue)) button = ReviveOffered(*flow) ? flow->ReviveButton.get() : flow->replayButton.get();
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
        if (button == flow->ReviveButton.get()) {
            revivedAsked_ = GameManager::Instance().gManager;  // once an arena: replay if no video pays
            dialogueSince_ = -1;
        }
        TapOn(*button);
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
    const double now = world().time().unscaledTime;
    if (lastTap_ < 0 || now - lastTap_ >= kTapInterval) {
        lastTap_ = now;
        TapOn(*close);
    }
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
    if (now - adSeenAt_ >= kAdLookSeconds && button && button->interactable &&
        (lastTap_ < 0 || now - lastTap_ >= kTapInterval)) {
        lastTap_ = now;
        TapOn(*close);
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
    holes_.clear();
    for (const engine::GameObject* piece : arena.gameObject().children())
        if (piece && piece->CompareTag("Hole")) holes_.push_back(piece->position());
    holeHalf_ = {arena.holeB.x * 0.5f, arena.holeB.z * 0.5f};
    path_.clear();
    avoided_.clear();
    hasTarget_ = false;
    gatesOpen_ = false;
    threatStillAt_ = {1e6f, 0, 1e6f};  // where no Neighbor stands: the first decision starts the watch
}

void Autopilot::Decide(GridManager& arena, PlayerControls& player) {
    NoteProgress(player.gameObject().position());
    if (player.isNeighbor) DecideNeighbor(player);
    else DecideRunner(arena, player);
}

void Autopilot::DecideRunner(GridManager& arena, PlayerControls& player) {
    const Vector3 me = player.gameObject().position();
    Vector3 target;
    if (gatesOpen_ && NearestExit(arena, me, target)) {
        GoTo(Goal::Escaping, me, target);
        return;
    }
    const EnemyAI* neighbor = cast_.neighbor.get();
    threat_ = neighbor && neighbor->isActiveAndEnabled() ? neighbor->gameObject().position() : Vector3{1e6f, 0, 1e6f};
    const float distance = Flat(me, threat_);
    const double now = world().time().time;
    if (Flat(threat_, threatStillAt_) > kStandingDistance) threatStillAt_ = threat_, threatStillSince_ = now;
    // No tile unlocked for a long while (the Neighbor stands guard over the last ones, or it
    // and the runner keep each other at bay): out of patience, any tile will do.
    if (arena.LevelTiles != tilesSeen_) tilesSeen_ = arena.LevelTiles, tilesSeenAt_ = now;
    daring_ = now - tilesSeenAt_ > patienceSeconds * 2;
    if (player.agent && !player.agent->enabled()) {
        if (!wasHidden_) stayingSince_ = now;
        wasHidden_ = true;
        StayOrLeave(arena, me, distance);
        return;
    }
    wasHidden_ = false;
    // Once running for cover it keeps at it until the Neighbor is well away, or it would dither
    // at the edge of the danger distance.
    const bool fleeing = hasTarget_ && (targetGoal_ == Goal::Hiding || targetGoal_ == Goal::Evading) &&
                         distance < clearDistance;
    // Out of patience it only turns back when the Neighbor is all but on it.
    const float danger = daring_ ? kDaringDistance : dangerDistance;
    if (distance < danger || (fleeing && !daring_)) {
        TakeCover(arena, me);
        return;
    }
    if (hasTarget_ && targetGoal_ == Goal::Unlocking && LockedTileAt(arena, target_) && !path_.empty() &&
        (daring_ || SafeToReach(me, target_))) {
        goal_ = Goal::Unlocking;
        return;
    }
    for (int attempt = 0; attempt < kPlanAttempts; ++attempt) {
        const TileBehavior* tile = NearestLockedTile(arena, me, !daring_);
        if (!tile) break;
        if (GoTo(Goal::Unlocking, me, tile->gameObject().position())) return;
    }
    // Every tile left is nearer the Neighbor: take cover now rather than wait for it.
    TakeCover(arena, me);
}

void Autopilot::StayOrLeave(const GridManager& arena, Vector3 me, float distance) {
    const double now = world().time().time;
    // Patience runs out: after a while in the zone any tile will do while the Neighbor is not
    // right there (it may be circling the last tiles). With no tile unlocked for long (it stands
    // guard beside the zone) only a Neighbor all but in reach keeps the runner in.
    const float danger = daring_ ? kDaringDistance : dangerDistance;
    const bool impatient = now - stayingSince_ > patienceSeconds && distance >= danger;
    if (const TileBehavior* tile = NearestLockedTile(arena, me, !impatient))
        if ((distance >= clearDistance || impatient || SafeToReach(me, tile->gameObject().position())) &&
            GoTo(Goal::Unlocking, me, tile->gameObject().position()))
            return;
    // A Neighbor that has stood in one spot for long (boxed in by taken zones, or standing guard)
    // is walked round by the floor, out of its reach.
    if (now - threatStillSince_ > patienceSeconds)
        for (int attempt = 0; attempt < kPlanAttempts; ++attempt) {
            const TileBehavior* tile = NearestLockedTile(arena, me, false);
            if (!tile) break;
            if (GoTo(Goal::Unlocking, me, tile->gameObject().position(), kGoRoundDistance)) return;
        }
    // Keep to the middle of the zone: the Neighbor walks round its edge, and a runner standing
    // near the edge can still be touched.
    const Vector3 middle = NearestSafezoneMiddle(arena, me);
    goal_ = Goal::Staying;
    hasTarget_ = false;
    if (Flat(me, middle) < kZoneMiddleReach) Stop();
    else path_ = {me, middle}, corner_ = 1;
}

void Autopilot::TakeCover(const GridManager& arena, Vector3 me) {
    // The tile it was heading for led it to the Neighbor: try another one next time.
    if (hasTarget_ && targetGoal_ == Goal::Unlocking) Avoid(target_);
    // The runner is faster than the Neighbor: with room to run it draws the Neighbor away
    // across the open floor and comes back for the tiles; cornered, it hides.
    Vector3 open = me;
    float openMargin = -std::numeric_limits<float>::infinity();
    for (const TileBehavior* tile : arena.Tiles) {
        if (!tile) continue;
        const Vector3 at = tile->gameObject().position();
        const float margin = Flat(threat_, at) - Flat(me, at) * kNeighborSpeedRatio;
        if (margin > openMargin && !Avoided(at)) openMargin = margin, open = at;
    }
    if (Flat(me, open) < kCornerReach) Avoid(open);  // standing on it already: keep moving
    if (openMargin > kRoomToRun && GoTo(Goal::Evading, me, open)) return;
    Vector3 zone;
    for (int attempt = 0; attempt < kPlanAttempts && NearestFreeSafezone(arena, me, threat_, zone); ++attempt)
        if (GoTo(Goal::Hiding, me, zone)) return;
    if (!GoTo(Goal::Evading, me, open)) Stop();
}

bool Autopilot::SafeToReach(Vector3 me, Vector3 point) const {
    // The Neighbor is slower than the player's runner (at most four fifths of its speed):
    // a point is safe when the runner gets there well before the Neighbor could.
    return Flat(threat_, point) > Flat(me, point) * kNeighborSpeedRatio + kSafetyMargin;
}

void Autopilot::DecideNeighbor(PlayerControls& player) {
    // A safe zone keeps a runner off the computer Neighbor's paths, but the player's Neighbor
    // catches whatever runner it touches, hidden or not: go for the nearest one, one out in the
    // open first when two are about as near.
    const Vector3 me = player.gameObject().position();
    const AIComponent* prey = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : cast_.runners) {
        const AIComponent* runner = ref.get();
        if (!runner || !runner->isActiveAndEnabled() || runner->caught || runner->escaped) continue;
        const float d = Flat(me, runner->gameObject().position()) + (Exposed(*runner) ? 0.0f : kHiddenPenalty);
        if (d < best) best = d, prey = runner;
    }
    if (!prey) {
        Stop();
        return;
    }
    const Vector3 at = prey->gameObject().position();
    // Straight at it when close by or when no hole is in the way (inside the walls nothing
    // else stops the Neighbor): the mesh may have the Neighbor's own obstacle cut into it.
    if (Flat(me, at) < kPounceDistance || ClearOfHoles(me, at) || !GoTo(Goal::Chasing, me, at)) {
        goal_ = targetGoal_ = Goal::Chasing;
        path_ = {me, at}, corner_ = 1;
        KeepClearOfHoles();
    }
}

bool Autopilot::GoTo(Goal goal, Vector3 from, Vector3 target, float keepFromThreat) {
    goal_ = goal;
    corner_ = 1;
    if (keepFromThreat > 0 ? FloorRoute(from, target, keepFromThreat) : Plan(from, target)) {
        hasTarget_ = true;
        targetGoal_ = goal;
        target_ = target;
        return true;
    }
    Avoid(target);
    return false;
}

bool Autopilot::Plan(Vector3 from, Vector3 target) {
    auto* nav = world().FindService<engine::NavigationWorld>();
    // Close by with nothing to fall into on the way, straight there: the mesh may send it the
    // long way round the safe zone it stands in, cut out of the mesh while it is in it.
    if (Flat(from, target) < kStraightReach && ClearOfHoles(from, target)) {
        path_ = {from, target};
        return true;
    }
    if (!nav) return false;
    const PlayerControls* player = cast_.player.get();
    // The player's Neighbor crosses every floor cell, taken safe zones too, while the mesh has
    // those cut out, and its own place: a plan from the middle of that hole starts on its edge,
    // perhaps on the far side, and a narrow way it blocks itself looks closed. It goes by the
    // floor, in straight lines where no hole is near.
    if (player && player->isNeighbor && FloorRoute(from, target)) {
        StraightenOverFloor();
        return true;
    }
    // In a safe zone of its own the runner stands in a hole it cut into the mesh, and a plan
    // from there disagrees with one from just outside: go by the floor until it is out.
    if (player && !player->isNeighbor && player->agent && !player->agent->enabled() && FloorRoute(from, target))
        return true;
    if (!nav->FindPath(from, target, path_)) {
        // Standing off the mesh (in a safe zone, which is cut out of it while occupied): walk
        // to the nearest walkable point first.
        const std::optional<Vector3> onMesh = nav->SamplePosition(from, kOffMeshReach);
        if (!onMesh || !nav->FindPath(*onMesh, target, path_))
            // Cut off on the mesh (taken safe zones and their edges are cut out of it) but not
            // on the floor, which the player's character crosses freely.
            return FloorRoute(from, target);
        path_.insert(path_.begin(), from);
    }
    // The mesh ends short of a target off it (a safe zone's middle, an exit): walk the rest.
    if (Flat(path_.back(), target) > kCornerReach) path_.push_back(target);
    KeepClearOfHoles();
    return true;
}

bool Autopilot::FloorRoute(Vector3 from, Vector3 target, float keepFromThreat) {
    // Breadth-first over the floor's cells (tiles and safe zones, never holes), moving between
    // side neighbours only, so every leg stays on floor.
    path_.clear();
    const GridManager* arena = cast_.arena.get();
    if (!arena) return false;
    const float cell = std::max(0.01f, std::max(arena->cellSize.x, arena->cellSize.y));
    using Cell = std::pair<int, int>;
    auto cellOf = [cell](Vector3 p) {
        return Cell{static_cast<int>(std::lround(p.x / cell)), static_cast<int>(std::lround(p.z / cell))};
    };
    std::map<Cell, Cell> cameFrom;  // floor cells; an unvisited one maps to itself
    for (const TileBehavior* t : arena->Tiles)
        if (t) cameFrom.emplace(cellOf(t->gameObject().position()), Cell{INT_MIN, INT_MIN});
    for (const engine::GameObject* z : arena->safezones)
        if (z) cameFrom.emplace(cellOf(z->position()), Cell{INT_MIN, INT_MIN});
    // Sunk gates are floor too: the way out.
    if (gatesOpen_)
        for (const engine::GameObject* gate : arena->Door)
            if (gate) cameFrom.emplace(cellOf(gate->position()), Cell{INT_MIN, INT_MIN});
    const Cell start = cellOf(from);
    // Cells within reach of the Neighbor are not walked on, but for the one the runner is on.
    if (keepFromThreat > 0)
        std::erase_if(cameFrom, [&](const auto& entry) {
            const Cell& c = entry.first;
            return c != start && std::hypot(c.first * cell - threat_.x, c.second * cell - threat_.z) < keepFromThreat;
        });
    // A goal off the floor (an exit) is reached from the floor cell nearest it.
    Cell goal = cellOf(target);
    if (!cameFrom.count(goal)) {
        float best = std::numeric_limits<float>::infinity();
        for (const auto& [c, unused] : cameFrom) {
            const float d = std::hypot(c.first * cell - target.x, c.second * cell - target.z);
            if (d < best) best = d, goal = c;
        }
    }
    if (!cameFrom.count(start) || !cameFrom.count(goal)) return false;
    std::deque<Cell> open{start};
    cameFrom[start] = start;
    while (!open.empty() && open.front() != goal) {
        const Cell c = open.front();
        open.pop_front();
        for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const auto next = cameFrom.find({c.first + d.first, c.second + d.second});
            if (next == cameFrom.end() || next->second.first != INT_MIN) continue;
            next->second = c;
            open.push_back(next->first);
        }
    }
    if (open.empty()) return false;
    for (Cell c = goal; c != start; c = cameFrom[c]) path_.push_back({c.first * cell, from.y, c.second * cell});
    path_.push_back(from);
    std::reverse(path_.begin(), path_.end());
    if (goal == cellOf(target)) path_.back() = target;
    else path_.push_back(target);
    return true;
}

void Autopilot::StraightenOverFloor() {
    // Inside the walls only holes stand in the way: from each kept point, on to the farthest
    // point of the route that a hole-free straight line reaches.
    std::vector<Vector3> straight{path_.front()};
    for (std::size_t i = 1; i < path_.size(); ++i)
        if (i + 1 == path_.size() || !ClearOfHoles(straight.back(), path_[i + 1])) straight.push_back(path_[i]);
    path_ = std::move(straight);
}

bool Autopilot::ClearOfHoles(Vector3 from, Vector3 to) const {
    const float length = Flat(from, to);
    const int samples = std::max(1, static_cast<int>(length / kLineSample));
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const float x = from.x + (to.x - from.x) * t, z = from.z + (to.z - from.z) * t;
        for (const Vector3& hole : holes_) {
            const engine::Vector2 c = ClosestOnBox(hole, holeHalf_, x, z);
            if (std::hypot(x - c.x, z - c.y) < kHoleClearance) return false;
        }
    }
    return true;
}

void Autopilot::KeepClearOfHoles() {
    // The mesh keeps the agent's radius from a hole, but the runner's trigger reaches a little
    // farther and a touch is a fall: move the turning points a little farther out.
    for (std::size_t i = 1; i < path_.size(); ++i) {
        Vector3& corner = path_[i];
        for (const Vector3& hole : holes_) {
            const engine::Vector2 c = ClosestOnBox(hole, holeHalf_, corner.x, corner.z);
            const float cx = c.x, cz = c.y;
            const float d = std::hypot(corner.x - cx, corner.z - cz);
            if (d <= 0 || d >= kHoleClearance) continue;
            corner.x = cx + (corner.x - cx) * (kHoleClearance / d);
            corner.z = cz + (corner.z - cz) * (kHoleClearance / d);
        }
    }
}

void Autopilot::Steer(PlayerControls& player) {
    const Vector3 me = player.gameObject().position();
    while (corner_ < path_.size() && Flat(me, path_[corner_]) < kCornerReach) ++corner_;
    if (!camera_) camera_ = engine::Camera::main(world());
    const engine::Camera* camera = camera_.get();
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

void Autopilot::NoteProgress(Vector3 position) {
    const double now = world().time().time;
    if (Flat(position, progressPoint_) > kProgressDistance || goal_ == Goal::Staying || path_.empty()) {
        progressPoint_ = position;
        progressTime_ = now;
        return;
    }
    if (now - progressTime_ < stuckSeconds) return;
    // Held up (a runner in the way, a corner the body cannot round): leave this goal alone.
    if (hasTarget_) Avoid(target_);
    hasTarget_ = false;
    path_.clear();
    progressTime_ = now;
}

void Autopilot::Avoid(Vector3 target) { avoided_.push_back({target, world().time().time + kAvoidSeconds}); }

bool Autopilot::Avoided(Vector3 point) const {
    const double now = world().time().time;
    return std::any_of(avoided_.begin(), avoided_.end(),
                       [&](const Avoided_& a) { return a.until > now && Flat(a.point, point) < kSamePoint; });
}

bool Autopilot::LockedTileAt(const GridManager& arena, Vector3 point) const {
    return std::any_of(arena.Tiles.begin(), arena.Tiles.end(), [&](const TileBehavior* tile) {
        return tile && !tile->IsUnlocked() && Flat(tile->gameObject().position(), point) < kSamePoint;
    });
}

TileBehavior* Autopilot::NearestLockedTile(const GridManager& arena, Vector3 from, bool safeOnly) const {
    const auto i = NearestIndex(
        arena.Tiles.size(), from,
        [&](std::size_t k) -> std::optional<Vector3> {
            const TileBehavior* tile = arena.Tiles[k];
            if (!tile || tile->IsUnlocked()) return std::nullopt;
            return tile->gameObject().position();
        },
        [&](Vector3 at) { return !Avoided(at) && (!safeOnly || SafeToReach(from, at)); });
    return i ? arena.Tiles[*i] : nullptr;
}

bool Autopilot::NearestFreeSafezone(const GridManager& arena, Vector3 from, Vector3 threat, Vector3& out) const {
    const std::size_t count = std::min(arena.safezones.size(), arena.safezoneBeh.size());
    const auto i = NearestIndex(
        count, from,
        [&](std::size_t k) -> std::optional<Vector3> {
            const Safezone* zone = arena.safezoneBeh[k];
            if (!zone || !zone->IsFree()) return std::nullopt;
            return arena.safezones[k]->position();
        },
        // A zone the Neighbor reaches first is no cover.
        [&](Vector3 at) { return !Avoided(at) && Flat(threat, at) >= Flat(from, at) * kNeighborSpeedRatio; });
    if (i) out = arena.safezones[*i]->position();
    return i.has_value();
}

Vector3 Autopilot::NearestSafezoneMiddle(const GridManager& arena, Vector3 from) const {
    const auto i = NearestIndex(
        arena.safezones.size(), from,
        [&](std::size_t k) -> std::optional<Vector3> {
            if (!arena.safezones[k]) return std::nullopt;
            return arena.safezones[k]->position();
        },
        [](Vector3) { return true; });
    return i ? arena.safezones[*i]->position() : from;
}

bool Autopilot::NearestExit(const GridManager& arena, Vector3 from, Vector3& out) const {
    const auto i = NearestIndex(
        arena.escapePoint.size(), from, [&](std::size_t k) -> std::optional<Vector3> { return arena.escapePoint[k]; },
        [&](Vector3 at) { return !Avoided(at); });
    if (i) out = arena.escapePoint[*i];
    return i.has_value();
}
