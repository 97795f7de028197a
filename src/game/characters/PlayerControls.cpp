/*
 * Turns a pointer drag into motion in two halves: the frame update stores where the press began
 * and where it is now as world vectors, and the physics step reads them to set the body's
 * velocity, rotation, animation and run effect. Both halves need GameStart true and the character
 * not caught, so an ending stops steering through either flag. The contact callbacks unlock tiles,
 * take and free safe zones and detect the endings. The list of zones hidden in decides when the
 * agent may come back on, and Revive undoes what a catch or a fall changed.
 */
#include "game/characters/PlayerControls.h"

#include <algorithm>

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/Gates.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/AuthoredValues.h"

namespace {
const std::string kIdle = "Idle";
const std::string kRun = "Run";
const std::string kCaught = "Caught";
/// How far below its spawn point a character without an agent looks for the floor.
constexpr float kFloorSearch = 1.0f;
}  // namespace

void PlayerControls::Configure(const engine::Json& j) {
    engine::Read(j, "isNeighbor", isNeighbor);
    engine::AuthoredValues::Read(j, "speed", speed, {0, 50});
    engine::AuthoredValues::Read(j, "rotationSpeed", rotationSpeed, {0, 1000});
    engine::AuthoredValues::Read(j, "fullSpeedDrag", fullSpeedDrag, {0.01f, 1});
    CharacterSounds::ReadClip(j, "gameOverRunner", gameOverRunner);
    CharacterSounds::ReadClip(j, "gameOverNeighbor", gameOverNeighbor);
    CharacterSounds::ReadClip(j, "gamewinRunner", gamewinRunner);
    CharacterSounds::ReadClip(j, "gameWinNeighbor", gameWinNeighbor);
}

void PlayerControls::Start() {
    aSource = gameObject().GetComponent<engine::AudioSource>();
    grid_ = GameManager::Instance().gManager.get();
    GridManager* grid = grid_.get();
    if (grid && grid->playerType == PlayerType::Neighbor)
        for (AIComponent* runner : world().FindObjectsOfType<AIComponent>()) runner->SetEnemy(&gameObject());
    runParticle = gameObject().GetChild(isNeighbor ? 0 : 1);
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    anim = gameObject().GetComponent<engine::Animator>();
    rb = gameObject().GetComponent<engine::Rigidbody>();
    player = &gameObject();
    // Must be read before the first SetSteered, which overwrites the body's damping; read later,
    // it could pick up the 0 used while steering.
    if (rb) restDamping = rb->linearDamping;
    input_ = &world().Service<engine::Input>();

    // A character without an agent (the player's Neighbor) is put down on the floor, as it
    // would fall onto it: it is spawned half a cell up, where it would pass over the holes.
    if (!(agent && agent->enabled()))
        if (auto* nav = world().FindService<engine::NavigationWorld>()) {
            // The search is centred half of kFloorSearch below the body: from y = 0.5 it looks
            // around y = 0. Only the height found is used; x and z stay, so the character is not
            // shifted sideways to the nearest walkable point.
            const engine::Vector3 p = player->position();
            if (auto floor = nav->SamplePosition(p - engine::Vector3{0, kFloorSearch * 0.5f, 0}, kFloorSearch))
                player->SetPosition({p.x, floor->y, p.z});
        }
}

GridManager* PlayerControls::Grid() {
    // Repeats the lookup whenever the held reference is empty, so a manager that was not there in
    // Start is still picked up later. The result can be null, and callers check it.
    if (!grid_) grid_ = GameManager::Instance().gManager.get();
    return grid_.get();
}

engine::Camera* PlayerControls::MainCamera() {
    if (!camera_) camera_ = engine::Camera::main(world());
    return camera_.get();
}

bool PlayerControls::InState(const std::string& state) const { return anim && anim->GetCurrentStateName() == state; }

void PlayerControls::Trigger(const std::string& name) {
    if (anim) anim->SetTrigger(name);
}

void PlayerControls::ShowRunEffect(bool shown) {
    // Acts only on a change, because the physics step calls this on every steered or released
    // step.
    if (runParticle && runParticle->activeSelf() != shown) runParticle->SetActive(shown);
}

// The body is null until Start, so a call before then changes nothing.
void PlayerControls::SetSteered(bool steered) {
    if (rb) rb->linearDamping = steered ? 0.0f : restDamping;
}

// --- Frame: the pointer ------------------------------------------------------------------

void PlayerControls::Update() {
    GridManager* grid = Grid();
    // Without a running match a neighbor is sent back to Idle, and the state test stops the
    // trigger from being set again once Idle is reached. A runner is left out, since FixedUpdate
    // drives its Caught state.
    if (grid && grid->GameStart && !caught) MovementInput();
    else if (isNeighbor && anim && !InState(kIdle)) Trigger(kIdle);
}

// Projects two points on the screen's vertical centre line into the world and returns the distance
// between them, so the result follows the camera and the screen size. With a height of 720 and
// fullSpeedDrag 0.1 the points lie at y = 360 and y = 432.
float PlayerControls::FullSpeedDrag() {
    engine::Camera* camera = MainCamera();
    const engine::Screen* screen = world().FindService<engine::Screen>();
    if (!camera || !screen) return 1;
    const float h = static_cast<float>(screen->height());
    const float x = static_cast<float>(screen->width()) * 0.5f;
    const engine::Vector3 a = camera->ScreenToWorldPoint(x, h * 0.5f, kPointerDepth);
    const engine::Vector3 b = camera->ScreenToWorldPoint(x, h * (0.5f + fullSpeedDrag), kPointerDepth);
    const float length = engine::Vector2{b.x - a.x, b.y - a.y}.Magnitude();
    // Steer divides by this length, so a value near zero is replaced by 1.
    return length > 1e-6f ? length : 1;
}

// Without a camera or input the last sampled point is returned, so a drag under way keeps its
// length and direction.
engine::Vector2 PlayerControls::PointerWorld() {
    engine::Camera* camera = MainCamera();
    if (!camera || !input_) return endVector;
    const engine::Vector2 screen = input_->pointerPosition();
    const engine::Vector3 p = camera->ScreenToWorldPoint(screen.x, screen.y, kPointerDepth);
    return {p.x, p.y};
}

void PlayerControls::MovementInput() {
    if (!input_) return;
    if (input_->GetPointerDown()) beginVector = PointerWorld();
    else if (input_->GetPointerUp()) beginVector = endVector = {};
    // Tested separately from the press above: when the pointer counts as held in the frame it goes
    // down, both vectors get the same point and the new drag starts at length zero.
    if (input_->GetPointer()) endVector = PointerWorld();
    if (!rb) return;
    const engine::Vector3 v = rb->velocity();
    // Caps the length and keeps the direction: with speed 4, a velocity of (3, 0, 4) has length 5
    // and becomes (2.4, 0, 3.2).
    if (v.Magnitude() > speed) rb->SetVelocity(v.Normalized() * speed);
}

// --- Physics step: steering --------------------------------------------------------------

void PlayerControls::FixedUpdate() {
    GridManager* grid = Grid();
    if (grid && grid->GameStart && !caught) {
        Steer(*grid);
        return;
    }
    // Reached while waiting, caught or after the match, so the body comes to rest on its own
    // damping. For a caught runner the trigger is repeated each step until the animator reports
    // the Caught state.
    SetSteered(false);
    if (caught && !InState(kCaught)) {
        ShowRunEffect(false);
        Trigger(kCaught);
    }
}

void PlayerControls::Steer(GridManager& /*grid*/) {
    if (!(input_ && input_->GetPointer())) {
        // Released: the body runs on as on a floor with friction.
        SetSteered(false);
        Trigger(kIdle);
        ShowRunEffect(false);
        return;
    }
    // The drag's world length over the full-speed length: the direction, and up to 1 the share
    // of top speed.
    engine::Vector2 d = (endVector - beginVector) * (1.0f / FullSpeedDrag());
    const float length = d.Magnitude();
    // Only a drag beyond full speed is shortened: (3, 4) becomes (0.6, 0.8), while (0, 0.5) stays
    // and runs at half speed.
    if (length > 1) d = d * (1.0f / length);
    direction = d;
    SetSteered(true);
    // With speed 4 and d = (0, 0.5) the velocity is (0, 0, -2). The zero y also cancels vertical
    // motion on every steered step.
    Move(engine::Vector3{d.x, 0, d.y} * (-speed));
    // Has to follow Move, because LookRotation takes its direction from the body's velocity.
    player->SetRotation(LookRotation());
    Trigger(kRun);
    ShowRunEffect(true);
}

void PlayerControls::Move(engine::Vector3 d) {
    if (rb) rb->SetVelocity(d);
}

engine::Quaternion PlayerControls::LookRotation() const {
    const engine::Quaternion current = player->rotation();
    const engine::Vector3 v = rb ? rb->velocity() : engine::Vector3{};
    // A velocity of zero has no direction to look in, so the current rotation becomes the target
    // and nothing turns.
    const engine::Quaternion target = v.Magnitude() > 0 ? engine::Quaternion::LookRotation(v) : current;
    // Covers a share of the remaining turn, so the turning slows as it nears the target: a step of
    // 0.02 s with factor 2 covers 0.04 of it.
    return engine::Quaternion::Lerp(current, target, world().time().fixedDeltaTime * rotationSpeed);
}

// A disabled component gets no more physics steps to restore the damping, so it is put back here;
// otherwise a body disabled while steering would keep gliding.
void PlayerControls::OnDisable() { SetSteered(false); }

// --- Contacts ----------------------------------------------------------------------------

void PlayerControls::OnTriggerEnter(engine::Collider& other) {
    GridManager* grid = Grid();
    if (!grid) return;
    engine::GameObject& o = other.gameObject();
    // 1. A free safe zone hides the runner.
    if (!isNeighbor && o.CompareTag("Safezone")) {
        // A zone already taken gives no cover: the agent and the list of zones stay as they are.
        if (Safezone* zone = o.GetComponent<Safezone>(); zone && zone->IsFree()) {
            if (agent) agent->SetEnabled(false);
            zone->IsFreeFalseOnly();
            hidingIn_.emplace_back(zone);
        }
        return;
    }
    // 2. A tile, unlocked for the first time.
    if (!isNeighbor && o.CompareTag("Tile"))
        if (TileBehavior* tile = o.GetComponent<TileBehavior>()) {
            tb = tile;
            // Keeps the score and LevelTiles to one change per unlocked tile. When the last one
            // takes LevelTiles from 1 to 0, the gates open.
            if (tile->IsUnlocked()) return;
            scoreFactor += 1;
            CharacterSounds::PlayTileSound();
            tile->SetIsUnlocked(true);
            grid->LevelTiles -= 1;
            if (grid->LevelTiles <= 0) Gates::Open(*grid);
            return;
        }
    // 3. A hole ends the match.
    if (o.CompareTag("Hole")) {
        EnterHole(o, *grid);
        return;
    }
    // 4. The exit wins it for a runner.
    if (o.CompareTag("Exit") && grid->playerType == PlayerType::Runner) {
        CharacterSounds::PlayOneShot(aSource, gamewinRunner);
        GameManager::Instance().GameWin();
        grid->GameStart = false;
        // Needed here because Update returns only a neighbor to Idle once GameStart is false.
        Trigger(kIdle);
    }
}

// Starts the first animator found under the hole's children and remembers it, so that Revive can
// switch it off again. Both roles lose this way; only the clip differs.
void PlayerControls::EnterHole(engine::GameObject& hole, GridManager& grid) {
    for (engine::GameObject* child : hole.children())
        if (auto* fall = child->GetComponentInChildren<engine::Animator>(true)) {
            fall->SetEnabled(true);
            fall_ = fall;
            break;
        }
    SetEnabled(false);
    GameManager::Instance().GameLoose();
    grid.GameStart = false;
    CharacterSounds::PlayOneShot(aSource, isNeighbor ? gameOverNeighbor : gameOverRunner);
}

void PlayerControls::OnTriggerExit(engine::Collider& other) {
    if (isNeighbor || !other.gameObject().CompareTag("Safezone")) return;
    if (Safezone* zone = other.gameObject().GetComponent<Safezone>(); zone && !zone->IsFree()) LeaveZone(*zone);
}

void PlayerControls::LeaveZone(Safezone& zone) {
    zone.SetIsFree(true);
    // Empty references are dropped along with this zone, since one left in the list would keep the
    // agent off for good.
    std::erase_if(hidingIn_, [&](const engine::Ref<Safezone>& z) { return !z || z.get() == &zone; });
    // Still inside a zone it hid in: turning the agent on now would put the runner down on the
    // nearest walkable point, back out of that zone.
    if (agent && hidingIn_.empty()) agent->SetEnabled(true);
}

void PlayerControls::OnCollisionEnter(engine::Collider& other) {
    GridManager* grid = Grid();
    if (!grid) return;
    engine::GameObject& o = other.gameObject();
    if (grid->playerType == PlayerType::Neighbor && o.CompareTag("Runners")) {
        CatchRunner(o, *grid);
        return;
    }
    if (!isNeighbor && o.CompareTag("Neighbor")) Caught();
}

void PlayerControls::CatchRunner(engine::GameObject& runner, GridManager& grid) {
    AIComponent* ai = runner.GetComponent<AIComponent>();
    if (!ai) return;  // not a computer runner: nothing to catch
    ai->Caught();
    scoreFactor += 1;
    grid.PlayerLeft -= 1;
    // With PlayerLeft at 2, the first catch leaves 1 and play goes on; the next brings it to 0 and
    // wins.
    if (grid.PlayerLeft > 0) return;
    CharacterSounds::PlayOneShot(aSource, gameWinNeighbor);
    GameManager::Instance().GameWin();
    grid.GameStart = false;
}

void PlayerControls::Caught() {
    engine::Log::Info("Caught Called");
    if (isNeighbor || caught) return;
    CharacterSounds::PlayOneShot(aSource, gameOverRunner);
    // Stops this runner's input at once, while GameStart stays true until the coroutine clears it
    // a second later, so the rest of the match runs on behind the loss.
    caught = true;
    GameManager::Instance().GameLoose();
    StartCoroutine(DelayAiStop());
    if (engine::GameObject* marker = gameObject().GetChild(0)) marker->SetActive(true);
}

engine::Routine PlayerControls::DelayAiStop() {
    // Real time passes even when game time is scaled to zero. The manager is looked up after the
    // wait, as it may have gone by then.
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (GridManager* grid = Grid()) grid->GameStart = false;
}

void PlayerControls::Revive(engine::Vector3 at, Safezone* zone) {
    StopAllCoroutines();  // a catch's pending end of the match
    caught = false;
    SetEnabled(true);     // a fall into a hole turned the controls off
    if (engine::Animator* fall = fall_.get()) fall->SetEnabled(false);
    fall_ = nullptr;
    if (engine::GameObject* marker = gameObject().GetChild(0)) marker->SetActive(false);
    beginVector = endVector = {};
    if (rb) rb->SetVelocity({});
    SetSteered(false);
    ShowRunEffect(false);
    Trigger(kIdle);
    const engine::Vector3 here = gameObject().position();
    // Keeps the body's own height, because the spot carries the height of a zone or tile object.
    const engine::Vector3 spot{at.x, here.y, at.z};
    if (zone) {
        if (agent) agent->SetEnabled(false);
        gameObject().SetPosition(spot);
        // Books the zone directly instead of waiting for the trigger. A trigger entry that follows
        // finds the zone taken and does not list it twice.
        zone->IsFreeFalseOnly();
        hidingIn_.emplace_back(zone);
        return;
    }
    gameObject().SetPosition(spot);
    // While an earlier zone is still listed the agent stays as it is; LeaveZone turns it on when
    // the last one is left.
    if (agent && hidingIn_.empty()) {
        agent->SetEnabled(true);
        agent->Warp(spot);
    }
}
