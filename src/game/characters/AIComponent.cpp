#include "game/characters/AIComponent.h"

#include <algorithm>
#include <limits>

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/Gates.h"
#include "game/characters/PlaneDistance.h"
#include "game/characters/RunnerReach.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/resources/AuthoredValues.h"

namespace {
const std::string kIdle = "Idle";
const std::string kRun = "Run";
const std::string kCaught = "Caught";
/// Tries after which a tile whose way is blocked is given up, when no runner can reach it.
constexpr std::uint8_t kGiveUpAfter = 3;
/// Seconds before another escape point is tried when the way to the chosen one is blocked.
constexpr float kEscapeRetrySeconds = 1.0f;
/// A runner that comes no nearer than this to its target in kStallSeconds is held up.
constexpr float kProgressStep = 0.05f;
constexpr float kStallSeconds = 3.0f;
/// Local height below which a sinking runner is taken out of the scene.
constexpr float kSunkHeight = -0.5f;
}  // namespace

void AIComponent::Configure(const engine::Json& j) {
    engine::AuthoredValues::Read(j, "enemyDetectDistance", enemyDetectDistance, {0, 1000});
    engine::AuthoredValues::Read(j, "sinkSpeed", sinkSpeed, {0, 100});
    engine::AuthoredValues::Read(j, "unreachableRetrySeconds", unreachableRetrySeconds, {0, 3600});
    CharacterSounds::ReadClip(j, "gameOverRunner", gameOverRunner);
    CharacterSounds::ReadClip(j, "gameOverNeighbor", gameOverNeighbor);
}

void AIComponent::Start() {
    aSource = gameObject().GetComponent<engine::AudioSource>();
    runParticle = gameObject().GetChild(1);
    anim = gameObject().GetComponent<engine::Animator>();
    self = &gameObject();
    currentState = States::idle;
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    if (agent) agent->SetStopped(true);
    currentState = States::run;
    grid_ = GameManager::Instance().gManager.get();
}

GridManager* AIComponent::Grid() {
    if (!grid_) grid_ = GameManager::Instance().gManager.get();
    return grid_.get();
}

float AIComponent::Now() const { return static_cast<float>(world().time().time); }

bool AIComponent::InState(const std::string& state) const { return anim && anim->GetCurrentStateName() == state; }

void AIComponent::Trigger(const std::string& name) {
    if (anim) anim->SetTrigger(name);
}

void AIComponent::ShowRunEffect(bool shown) {
    if (runParticle && runParticle->activeSelf() != shown) runParticle->SetActive(shown);
}

// --- Physics step ------------------------------------------------------------------------

void AIComponent::FixedUpdate() {
    // 1. Sinking.
    Sink();
    // 2. Decisions pause while the match is not running, except for runners that escaped.
    GridManager* grid = Grid();
    if (!grid || !agent) return;
    if (!grid->GameStart && !escaped) return;
    if (caught) return;

    // 3, 4. The Enemy comes near: flee.
    const engine::GameObject* neighbor = enemy.get();
    const float e = neighbor ? PlaneDistance(self->position(), neighbor->position())
                             : std::numeric_limits<float>::infinity();
    if (currentState != States::goSafePoint && e <= enemyDetectDistance) {
        currentState = States::goSafePoint;
        SafeZone(*grid);
        return;
    }
    // 5. The Enemy moved away: leave the zone.
    if (e > enemyDetectDistance && currentState == States::goSafePoint) Leave(*grid);

    // 6. Act by state.
    switch (currentState) {
        case States::idle:
            if (!agent->isStopped()) {
                ShowRunEffect(false);
                Trigger(kIdle);
                agent->SetStopped(true);
            }
            break;
        case States::run: Run(*grid); break;
        case States::escape: Escape(*grid); break;
        case States::goSafePoint: SafeZone(*grid); break;
    }
}

void AIComponent::Sink() {
    if (!startSink) return;
    engine::Vector3 p = self->localPosition();
    p.y -= world().time().fixedDeltaTime * sinkSpeed;
    self->SetLocalPosition(p);
    if (p.y < kSunkHeight) self->SetActive(false);
}

void AIComponent::Leave(GridManager& grid) {
    if (grid.LevelTiles <= 0) {
        currentPosition = grid.EscapePoint();
        currentTileIndex_ = -1;
    }
    currentState = States::run;
    LeaveZone(grid);
}

void AIComponent::LeaveZone(GridManager& grid) {
    FreeOccupiedZone(grid);
    agent->SetEnabled(true);
}

void AIComponent::FreeOccupiedZone(GridManager& grid) {
    // Only the zone this runner took itself: the zone it chose may be someone else's by now.
    if (occupiedZone_ >= 0 && occupiedZone_ < static_cast<int>(grid.safezoneBeh.size()))
        if (Safezone* zone = grid.safezoneBeh[occupiedZone_]) zone->SetIsFree(true);
    occupiedZone_ = -1;
}

void AIComponent::Run(GridManager& grid) {
    // Settled in a zone while the floor was done, and sent on from there: leave it first.
    if (!agent->enabled()) LeaveZone(grid);
    if (!InState(kRun)) {
        ShowRunEffect(true);
        Trigger(kRun);
    }
    safepointSet = false;
    const float d = PlaneDistance(self->position(), currentPosition);
    const bool arrived = Arrived(d) || agent->isStopped();
    const bool blocked = !arrived && Blocked(d);
    if (blocked) {
        // The way to a locked tile is blocked: pass it over for a while.
        if (TileBehavior* tile = currentTile.get(); tile && !tile->IsUnlocked()) MarkUnreachable(currentTileIndex_);
    }
    if ((arrived || blocked) && grid.LevelTiles >= 1) {
        SetPoint();
        if (TileBehavior* tile = currentTile.get(); tile && tile->IsUnlocked()) SetPoint();
    } else if (grid.LevelTiles <= 0 && currentState != States::escape) {
        StartEscape();
    }
    Head(currentPosition);
}

void AIComponent::Escape(GridManager& grid) {
    if (!agent->enabled()) LeaveZone(grid);
    const float d = PlaneDistance(self->position(), currentPosition);
    if (Arrived(d)) {
        Trigger(kIdle);
        agent->SetStopped(true);
        escaped = true;
        return;
    }
    if (escaped || !Blocked(d) || Now() < escapeRetryAt_) return;
    // The way to this escape point is blocked: try another.
    escapeRetryAt_ = Now() + kEscapeRetrySeconds;
    currentPosition = grid.EscapePoint();
    Head(currentPosition);
}

// --- Safe zones --------------------------------------------------------------------------

int AIComponent::NearestFreeZone(const GridManager& grid) const {
    int best = -1;
    float bestDistance = 999999.0f;
    const engine::Vector3 here = self->position();
    for (std::size_t i = 0; i < grid.safezoneBeh.size() && i < grid.safezones.size(); ++i) {
        const Safezone* zone = grid.safezoneBeh[i];
        if (!zone || !zone->IsFree()) continue;
        const float d = PlaneDistance(here, grid.safezones[i]->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void AIComponent::SafeZone(GridManager& grid) {
    // 1. Choose the nearest free zone.
    if (!safepointSet) {
        if (const int zone = NearestFreeZone(grid); zone >= 0) {
            safezoneId = zone;
            safepointSet = true;
        }
        if (safezoneId < 0) return;
        currentPosition = grid.safezones[safezoneId]->position() + engine::Vector3{0, grid.safezoneB.y * 0.5f, 0};
        if (agent->isOnNavMesh()) {
            agent->SetStopped(false);  // a runner that flees at once, before its first tile, was still held
            agent->SetDestination(currentPosition);
            requested_ = currentPosition;
            hasRequested_ = true;
        }
    }
    // 2. Someone else took it: choose again next step, and never settle in it meanwhile.
    Safezone* zone = grid.safezoneBeh[safezoneId];
    if (agent->enabled() && (!zone || !zone->IsFree())) {
        safepointSet = false;
        return;
    }
    // 3. Not there yet (or already settled).
    if (!agent->enabled() || !Arrived(PlaneDistance(currentPosition, self->position()))) return;
    // 4. Arrived: settle in.
    agent->SetEnabled(false);
    zone->SetIsFree(false);
    occupiedZone_ = safezoneId;
    Trigger(kIdle);
    ShowRunEffect(false);
    // 5. The floor is done: go on to an escape point once the Enemy has gone.
    if (grid.LevelTiles <= 0) {
        currentPosition = grid.EscapePoint();
        currentTileIndex_ = -1;
        currentState = States::run;
    }
}

// --- Tiles and the escape ----------------------------------------------------------------

void AIComponent::SetPoint() {
    int o = engine::Random::Range(0, 4);
    while (o == flip) o = engine::Random::Range(0, 4);
    flip = o;
    GridManager* grid = Grid();
    if (!grid) return;
    const int n = static_cast<int>(grid->Tiles.size());
    const int h = n / 2;
    const auto offer = [&](int i) { return !Skipped(i) && PointSetFunctionality(i); };
    bool accepted = false;
    switch (o) {
        case 0:
            for (int i = 0; i < n && !accepted; ++i) accepted = offer(i);
            break;
        case 1:
            for (int i = n - 1; i >= 0 && !accepted; --i) accepted = offer(i);
            break;
        case 2:
            for (int i = h + 1; i < n && !accepted; ++i) accepted = offer(i);
            for (int i = h; i >= 0 && !accepted; --i) accepted = offer(i);
            break;
        default:
            for (int i = h; i >= 0 && !accepted; --i) accepted = offer(i);
            for (int i = h + 1; i < n && !accepted; ++i) accepted = offer(i);
            break;
    }
    if (accepted) return;
    if (LockedTileWaiting(*grid)) {
        // Every locked tile left is blocked for now: wait and ask again.
        agent->SetStopped(true);
        return;
    }
    WriteOffGivenUpTiles(*grid);
    if (currentState != States::escape) StartEscape();
}

void AIComponent::WriteOffGivenUpTiles(GridManager& grid) {
    // Every locked tile left is given up and out of every runner's reach (walled in by holes,
    // or cut off by taken zones): they count as unlocked, so the gates open with no tile left,
    // as after the last tile, and a runner who escapes then has left nothing behind.
    for (TileBehavior* tile : grid.Tiles) {
        if (!tile || tile->IsUnlocked()) continue;
        tile->SetIsUnlocked(true);
        grid.LevelTiles -= 1;
    }
}

bool AIComponent::PointSetFunctionality(int i) {
    GridManager* grid = Grid();
    if (!grid || i < 0 || i >= static_cast<int>(grid->Tiles.size())) return false;
    TileBehavior* tile = grid->Tiles[i];
    if (!tile || tile->IsUnlocked()) return false;
    agent->SetStopped(false);
    currentTile = tile;
    currentTileIndex_ = i;
    currentPosition = tile->gameObject().position();
    currentPosition.y = grid->tileB.y * 0.5f;
    return true;
}

void AIComponent::StartEscape() {
    GridManager* grid = Grid();
    if (!grid) return;
    currentState = States::escape;
    currentTileIndex_ = -1;
    currentPosition = grid->EscapePoint();
    // The gates open before the way is asked for, so the path may lead through them.
    Gates::Open(*grid);
    agent->SetStopped(false);
    Head(currentPosition);
    engine::Log::Info("Escappee start");
}

void AIComponent::Head(engine::Vector3 target) {
    if (!agent->enabled()) return;
    const bool same = hasRequested_ && target.x == requested_.x && target.z == requested_.z;
    if (same && agent->pathStatus() != engine::NavMeshPathStatus::Invalid) return;
    if (agent->SetDestination(target)) {
        requested_ = target;
        hasRequested_ = true;
    }
}

bool AIComponent::Arrived(float distance) const {
    if (distance <= agent->arrivalReach()) return true;
    // The agent halted at the mesh point of the target; its object may stand a little off it
    // (pushed by others), so the agent's own arrival counts too.
    return agent->isOnNavMesh() && !agent->pathPending() && !agent->hasPath() &&
           agent->pathStatus() == engine::NavMeshPathStatus::Complete &&
           PlaneDistance(agent->destination(), currentPosition) <= agent->arrivalReach();
}

bool AIComponent::Blocked(float distance) {
    if (!agent->isOnNavMesh() || agent->isStopped()) {
        progressSince_ = Now();
        return false;
    }
    // No progress: the crowd holds it (a strip too narrow to pass, a crush of runners).
    const bool sameTarget = progressTarget_.x == currentPosition.x && progressTarget_.z == currentPosition.z;
    if (!sameTarget || distance < progressBest_ - kProgressStep) {
        progressTarget_ = currentPosition;
        progressBest_ = distance;
        progressSince_ = Now();
    }
    if (Now() - progressSince_ > kStallSeconds) return true;
    if (agent->pathPending()) return false;
    // The path ends short of the target, or the agent halted away from it (no destination
    // yet is not a block: it is being set).
    const engine::NavMeshPathStatus status = agent->pathStatus();
    return status == engine::NavMeshPathStatus::Partial ||
           (status == engine::NavMeshPathStatus::Complete && !agent->hasPath());
}

bool AIComponent::Skipped(int tile) const {
    if (tile < 0 || tile >= static_cast<int>(unreachable_.size())) return false;
    const Unreachable& u = unreachable_[tile];
    return u.failures >= kGiveUpAfter || (u.failures > 0 && Now() < u.retryAt);
}

void AIComponent::MarkUnreachable(int tile) {
    GridManager* grid = Grid();
    if (!grid || tile < 0) return;
    if (unreachable_.size() != grid->Tiles.size()) unreachable_.resize(grid->Tiles.size());
    if (tile >= static_cast<int>(unreachable_.size())) return;
    Unreachable& u = unreachable_[tile];
    if (u.failures < kGiveUpAfter) ++u.failures;
    // A tile some runner can still walk to (the crowd held this one up, or its own way is cut
    // off for now) is only passed over again, never given up.
    if (u.failures >= kGiveUpAfter && Reachable(*grid, tile)) u.failures = kGiveUpAfter - 1;
    u.retryAt = Now() + unreachableRetrySeconds;
    currentTileIndex_ = -1;
}

bool AIComponent::LockedTileWaiting(const GridManager& grid) {
    bool givenUp = false;
    for (std::size_t i = 0; i < unreachable_.size() && i < grid.Tiles.size(); ++i) {
        const TileBehavior* tile = grid.Tiles[i];
        if (!tile || tile->IsUnlocked() || unreachable_[i].failures == 0) continue;
        if (unreachable_[i].failures < kGiveUpAfter) return true;
        givenUp = true;
    }
    if (!givenUp) return false;
    // Only given-up tiles are left. The mesh changes as safe zones are taken and freed, so each
    // is asked again: one a runner can reach now is taken back and waited for, and the gates
    // stay shut while any locked tile can be reached.
    bool waiting = false;
    for (std::size_t i = 0; i < unreachable_.size() && i < grid.Tiles.size(); ++i) {
        const TileBehavior* tile = grid.Tiles[i];
        Unreachable& u = unreachable_[i];
        if (!tile || tile->IsUnlocked() || u.failures < kGiveUpAfter || !Reachable(grid, static_cast<int>(i)))
            continue;
        u.failures = kGiveUpAfter - 1;
        u.retryAt = Now() + unreachableRetrySeconds;
        waiting = true;
    }
    return waiting;
}

bool AIComponent::Reachable(const GridManager& grid, int tile) const {
    const TileBehavior* t = grid.Tiles[tile];
    return t && RunnerReach::AnyRunnerReaches(world(), t->gameObject().position(), grid.tileB * 0.5f);
}

// --- Contacts and capture ----------------------------------------------------------------

void AIComponent::OnTriggerEnter(engine::Collider& other) {
    GridManager* grid = Grid();
    if (!grid) return;
    engine::GameObject& o = other.gameObject();
    if (TileBehavior* tile = o.GetComponent<TileBehavior>()) {
        if (tile->IsUnlocked()) return;
        tile->SetIsUnlocked(true);
        grid->LevelTiles -= 1;
        if (grid->LevelTiles <= 0 && currentState != States::escape) StartEscape();
        return;
    }
    if (grid->playerType == PlayerType::Neighbor && o.CompareTag("Exit")) {
        CharacterSounds::PlayOneShot(aSource, gameOverNeighbor);
        GameManager::Instance().GameLoose();
        grid->GameStart = false;
        engine::Log::Info("Player Escaped. Game Over");
    }
}

void AIComponent::Caught() {
    if (caught) return;
    CharacterSounds::PlayOneShot(aSource, gameOverRunner);
    caught = true;
    // Caught in its zone (the player's Neighbor reaches into zones): the zone is free again.
    if (GridManager* grid = Grid()) FreeOccupiedZone(*grid);
    if (agent) agent->SetStopped(true);
    Trigger(kCaught);
    ShowRunEffect(false);
    if (!startSink) StartCoroutine(SinkDelay());
    if (engine::GameObject* marker = gameObject().GetChild(0)) marker->SetActive(true);
}

engine::Routine AIComponent::SinkDelay() {
    if (agent) agent->SetEnabled(false);
    // No further contacts: every collider of the runner goes.
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
    co_await engine::WaitForSeconds{2.5f};
    startSink = true;
}
