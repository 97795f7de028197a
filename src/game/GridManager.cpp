// GridManager: match setup, spawning and the gate opening. The layout is in GridManagerLayout.cpp.
#include "game/GridManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/CameraFollow.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/resources/AuthoredValues.h"
#include "platform/resources/Resources.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// An absent key keeps the current template, while a present one replaces it with whatever
// LoadTemplate gives, null included.
const engine::Template* TemplateAt(const engine::Json& j, const char* key, const engine::Template* current) {
    std::string path;
    if (!engine::Read(j, key, path)) return current;
    return engine::Resources::LoadTemplate(path);
}

// The saved CurrentRunner and CurrentNeighbor numbers index such lists, so the order has to be the
// same on each start. A new template whose name sorts early shifts the numbers of those after it.
std::vector<const engine::Template*> FolderSortedByName(const std::string& folder) {
    auto list = engine::Resources::LoadAllTemplates(folder);
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    return list;
}

Vector3 Measure(const engine::Template* t) { return t ? t->BoundsSize() : Vector3::Zero(); }

/// Real seconds between the match setup and the layout (the countdown runs meanwhile).
constexpr float kStartDelay = 0.7f;
/// The poles sink this far below their gate's height.
constexpr float kPoleClearance = 0.02f;
/// The gate opening stops once the first pole's local height is at or below this.
constexpr float kPoleDownHeight = -1.002f;
/// Physics layer of a runner player leaving through the opened gates.
constexpr int kEscapingLayer = 11;
/// Arcade draws: below this the player is the Neighbor; above the other a sub-level 2 match is harder.
constexpr float kNeighborSideChance = 0.5f;
constexpr float kHardSublevelDraw = 0.8f;

struct EnvSize {
    float cells;
    bool detailShown;
    float scale;
    Vector3 position;
};
// Map sizes 1 to 5.
constexpr EnvSize kEnvSizes[] = {
    {10, true, 1.0f, {-0.29f, -0.01f, 5.81f}},    {12, true, 1.2824f, {-0.12f, -0.01f, 6.78f}},
    {14, true, 1.4737f, {-0.1f, -0.01f, 7.8f}},   {17, false, 1.103087f, {1.2f, -0.01f, 8.7f}},
    {21, false, 1.103087f, {1.6f, -0.01f, 8.3f}},
};

/// The live save record; the defaults when the game has not created one (tools, tests).
const SaveData& Progress() {
    static const SaveData defaults;
    const SaveData* live = SaveData::Instance();
    return live ? *live : defaults;
}

/// The arena's collision matrix ("ignore": [[layer, layer], ...]): the escaping runner's layer
/// passes the gates.
void ApplyCollisionMatrix(engine::World& world) {
    const auto j = engine::Resources::LoadJson("Game/PhysicsLayers");
    if (!j || !j->contains("ignore") || !(*j)["ignore"].is_array()) return;
    auto& layers = world.Service<engine::PhysicsLayers>();
    for (const auto& pair : (*j)["ignore"])
        if (pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() && pair[1].is_number_integer())
            layers.IgnoreLayerCollision(pair[0].get<int>(), pair[1].get<int>());
}

}  // namespace

// Has to run before Awake, which measures the templates once; a template swapped later would leave
// tileB, cellSize and the other measures behind.
void GridManager::Configure(const engine::Json& j) {
    tileSize = TemplateAt(j, "tileSize", tileSize);
    boundary = TemplateAt(j, "boundary", boundary);
    safezone = TemplateAt(j, "safezone", safezone);
    gate = TemplateAt(j, "gate", gate);
    hole = TemplateAt(j, "hole", hole);
    exit = TemplateAt(j, "exit", exit);
    // Holds only until the match setup: ApplyArcadeRules, and CustomGame with a map size from 1 to
    // 5, set gridSize anew.
    engine::AuthoredValues::Read(j, "gridSize", gridSize, {10, 50});  // cells a side, as `arena --grid`
    engine::AuthoredValues::Read(j, "doorSpeed", doorSpeed, {0, 100});
}

void GridManager::Awake() {
    GameManager::Instance().InitGridManager();
    ApplyCollisionMatrix(world());
    runnerAi = FolderSortedByName("AIRunners");
    playerRunner = FolderSortedByName("PlayerRunners");
    playerNeighbor = FolderSortedByName("PlayerNeighbor");
    aINeighbor = FolderSortedByName("AINeighbor");
    tileB = Measure(tileSize);
    boundaryB = Measure(boundary);
    safezoneB = Measure(safezone);
    gateB = Measure(gate);
    holeB = Measure(hole);
    cellSize = {tileB.x, tileB.z};
}

void GridManager::StartArcade() {
    GameManager::Instance().gameType = GameType::Arcade;
    customGame = false;
    StartCoroutine(StartGame());
}

// The order counts: the environment is looked up before SetEnvSize changes it, and the side is
// stored before SelectDifficulty, which branches on it.
void GridManager::CustomGame(PlayerType pType, int diff, int runnerCount, int mapSize) {
    environment = world().FindWithTag("Environment");
    GameManager::Instance().gameType = GameType::Custom;
    customGame = true;
    if (pType == PlayerType::Runner || pType == PlayerType::Neighbor) playerType = pType;
    SelectDifficulty(diff);
    // PlayerCount is the total of runners, while runnerCount means the computer's. With
    // runnerCount 3 a Runner player gives 4 (three computer runners and the player), a Neighbor
    // player gives 3.
    PlayerCount = runnerCount + (pType == PlayerType::Runner ? 1 : 0);
    SetEnvSize(mapSize);
    StartCoroutine(StartGame());
}

void GridManager::SelectRole(int role) {
    if (role == 0) playerType = PlayerType::Runner;
    if (role == 1) playerType = PlayerType::Neighbor;
}

// The side decides whom the level tunes. Level 3 with a Runner player sets `difficulty` to 3 for
// the computer's Neighbor and gives computer runners the fixed 2.12 and 11; with a Neighbor player
// it gives them 2.48 and 17 and leaves `difficulty` untouched.
void GridManager::SelectDifficulty(int diff) {
    matchDifficulty = diff;
    if (playerType == PlayerType::Runner) {
        difficulty = diff;
        speed = 2.12f;
        accel = 11;
        return;
    }
    switch (diff) {
        case 1:
            speed = 1.85f;
            accel = 8;
            break;
        case 2:
            speed = 2.12f;
            accel = 11;
            break;
        case 3:
            speed = 2.48f;
            accel = 17;
            break;
        case 4:
            speed = 3.1f;
            accel = 20;
            enableObstacleOnPlayer = true;
            break;
        default: break;
    }
}

void GridManager::SetEnvSize(int size) {
    engine::GameObject* env = environment.get();
    // Size 4 takes row 3 of the table: a 17 x 17 arena with the detail object hidden. A number
    // outside 1 to 5 keeps gridSize and the environment's scale and place. gridSize is set even
    // when no environment was found.
    if (size >= 1 && size <= 5) {
        const EnvSize& e = kEnvSizes[size - 1];
        gridSize = {e.cells, e.cells};
        if (env) {
            if (auto* surroundings = env->GetChild(0))
                if (auto* detail = surroundings->GetChild(0)) detail->SetActive(e.detailShown);
            env->SetLocalScale({e.scale, e.scale, e.scale});
            env->SetLocalPosition(e.position);
        }
    }
    if (!env) return;
    if (auto* surroundings = env->GetChild(0)) surroundings->SetActive(true);
}

void GridManager::ApplyArcadeRules() {
    environment = world().FindWithTag("Environment");
    playerType = engine::Random::Value() < kNeighborSideChance ? PlayerType::Neighbor : PlayerType::Runner;
    const SaveData& save = Progress();
    // Levels 10, 20, 30 and 40 add 1, 2, 3 and 4 runners; level 35 or 50 adds none.
    const int bonus = (save.Level <= 40 && save.Level % 10 == 0) ? save.Level / 10 : 0;
    switch (save.Sublevel) {
        case 1:
            SetEnvSize(1);
            // Must follow SetEnvSize(1), which sets 10 x 10: the surroundings are those of size 1,
            // but the arena has 11 cells a side.
            gridSize = {11, 11};
            PlayerCount = 4 + bonus;
            SelectDifficulty(3);
            break;
        case 2:
            SetEnvSize(2);
            PlayerCount = 6 + bonus;
            SelectDifficulty(engine::Random::Value() > kHardSublevelDraw ? 3 : 2);
            break;
        default:
            SetEnvSize(1);
            PlayerCount = 3 + bonus;
            SelectDifficulty(3);
            break;
    }
}

engine::Routine GridManager::StartGame() {
    if (!customGame) ApplyArcadeRules();
    // Real time: the countdown runs at the pause time scale meanwhile.
    co_await engine::WaitForSecondsRealtime{kStartDelay};
    // gridSize and PlayerCount are read only now, after the wait. The layout has to precede the
    // spawns, which take their places from safezones, Tiles and EnemyPosition.
    if (!LayOut({gridSize, PlayerCount}).ok()) co_return;  // refused and logged: no arena to spawn on
    // The open height lies one gate height plus 0.02 below the first pole's start: a pole at 0
    // with a gate 1 high gets -1.02. It must stay below kPoleDownHeight, or OpenDoor would never
    // finish.
    if (!poles.empty()) doorOpenPos = poles[0]->localPosition().y - (gateB.y + kPoleClearance);
    SpawnCharacters();
    SpawnEnemy();
}

engine::GameObject& GridManager::Spawn(const engine::Template& t, Vector3 position, Quaternion rotation,
                                       const char* role) {
    engine::GameObject& o = world().Instantiate(t, position, rotation, &gameObject());
    spawned.push_back({t.name(), role, &o});
    // Which of the chosen characters the player got, for testers and UI scripts.
    if (std::string_view(role).starts_with("player")) engine::Log::Info(std::string("Player character: ") + t.name());
    return o;
}

Vector3 GridManager::RunnerSpawnPoint(int index) const {
    const Vector3 raise{0, tileB.y * 0.5f, 0};
    if (index < static_cast<int>(safezones.size())) return safezones[index]->position() + raise;
    // Fewer safe zones than runners: the next floor tiles after the last safe zone, skipping
    // the Neighbor's start tile, then from the first tile on.
    std::size_t extra = static_cast<std::size_t>(index) - safezones.size();
    const auto isNeighborStart = [&](const TileBehavior* t) {
        const Vector3 p = t->gameObject().position();
        return std::abs(p.x - EnemyPosition.x) < 1e-3f && std::abs(p.z - EnemyPosition.z) < 1e-3f;
    };
    std::vector<const TileBehavior*> order;
    for (std::size_t i = tilesAtLastSafezone; i < Tiles.size(); ++i) order.push_back(Tiles[i]);
    for (std::size_t i = 0; i < tilesAtLastSafezone && i < Tiles.size(); ++i) order.push_back(Tiles[i]);
    // A skipped tile does not use up a count. With 2 safe zones, 10 tiles and tilesAtLastSafezone
    // 6, index 3 starts with extra 1: the order is tiles 6 to 9, then 0 to 5, so tile 6 is passed
    // over and tile 7 taken, or tile 8 if the Neighbor starts on 6 or 7.
    for (const TileBehavior* t : order) {
        if (!t || isNeighborStart(t)) continue;
        if (extra-- == 0) return t->gameObject().position() + raise;
    }
    engine::Log::Warning("No floor left to spawn runner " + std::to_string(index) + "; placing it at the arena centre");
    return Origin() + raise;
}

// A bad saved number falls back to the first character, so 7 in a list of 3 gives entry 0 with a
// warning; the save is not changed. An empty list gives null, which callers must test.
const engine::Template* GridManager::ChosenCharacter(const std::vector<const engine::Template*>& list, int index,
                                                     const char* what) const {
    if (list.empty()) {
        engine::Log::Error(std::string("No ") + what + " characters in the resources");
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Warning(std::string("Saved ") + what + " " + std::to_string(index) +
                             " does not exist; using the first");
        index = 0;
    }
    return list[index];
}

// Slots 0 to PlayerCount - 2 go to computer runners and the last slot to the player, or to one
// more computer runner when the player is the Neighbor. PlayerCount 4 thus means 3 + 1 or 4.
void GridManager::SpawnCharacters() {
    const auto spawnAiRunner = [&](int slot, bool tuneAcceleration) {
        if (runnerAi.empty()) return;
        const engine::Template* t = runnerAi[engine::Random::Range(0, static_cast<int>(runnerAi.size()))];
        const Quaternion turn = Quaternion::Euler(0, 360.0f * engine::Random::Value(), 0);
        engine::GameObject& runner = Spawn(*t, RunnerSpawnPoint(slot), turn, "runnerAi");
        if (auto* agent = runner.GetComponent<engine::NavMeshAgent>()) {
            agent->SetEnabled(true);
            agent->SetSpeed(speed);
            if (tuneAcceleration) agent->SetAcceleration(accel);
        }
        // Counts computer runners only; the player is not added here.
        PlayerLeft += 1;
    };
    for (int i = 0; i <= PlayerCount - 2; ++i) spawnAiRunner(i, true);

    if (playerType == PlayerType::Runner) {
        const engine::Template* t = ChosenCharacter(playerRunner, Progress().CurrentRunner, "runner");
        if (!t) return;
        const Quaternion turn = Quaternion::Euler(0, 360.0f * engine::Random::Value(), 0);
        engine::GameObject& player = Spawn(*t, RunnerSpawnPoint(PlayerCount - 1), turn, "playerRunner");
        if (auto* camera = world().FindObjectOfType<CameraFollow>()) camera->SetTarget(&player);
    } else {
        spawnAiRunner(PlayerCount - 1, false);
    }
}

void GridManager::SpawnEnemy() {
    if (playerType == PlayerType::Runner) {
        if (aINeighbor.empty()) return;
        const engine::Template* t = aINeighbor[engine::Random::Range(0, static_cast<int>(aINeighbor.size()))];
        engine::GameObject& neighbor = Spawn(*t, EnemyPosition, Quaternion::Identity(), "aiNeighbor");
        if (auto* agent = neighbor.GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(true);
        // `difficulty` carries the chosen level here, since SelectDifficulty stores it for a
        // Runner player.
        if (auto* ai = neighbor.GetComponent<EnemyAI>()) ai->SetDifficulty(difficulty);
        return;
    }
    const engine::Template* t = ChosenCharacter(playerNeighbor, Progress().CurrentNeighbor, "neighbor");
    if (!t) return;
    engine::GameObject& neighbor = Spawn(*t, EnemyPosition, Quaternion::Identity(), "playerNeighbor");
    if (auto* agent = neighbor.GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    if (auto* camera = world().FindObjectOfType<CameraFollow>()) camera->SetTarget(&neighbor);
    if (enableObstacleOnPlayer)
        if (auto* obstacle = neighbor.GetComponent<engine::NavMeshObstacle>()) obstacle->SetEnabled(true);
}

// Draws anew on each call, so a caller that needs one steady target has to keep the result;
// without escape points it is the arena's origin.
Vector3 GridManager::EscapePoint() const {
    if (escapePoint.empty()) return Origin();
    return escapePoint[engine::Random::Range(0, static_cast<int>(escapePoint.size()))];
}

// Only the surroundings child goes off; SetEnvSize switches it on again.
void GridManager::DisableEnvironment() {
    if (auto* env = environment.get())
        if (auto* surroundings = env->GetChild(0)) surroundings->SetActive(false);
}

void GridManager::Update() {
    if (!OpenGate) return;
    // On the first frame of the opening a runner player moves to the layer that passes the gates.
    // `once` keeps the object search from repeating in later frames.
    if (once) {
        once = false;
        auto* player = world().FindObjectOfType<PlayerControls>();
        if (player && !player->isNeighbor) player->gameObject().SetLayer(kEscapingLayer);
    }
    OpenDoor();
}

void GridManager::OpenDoor() {
    if (poles.empty()) return;
    // At doorSpeed 2 a frame of 0.02 s covers 0.04 of the remaining way; the clamp keeps a long
    // frame, say 0.6 s giving 1.2, from overshooting.
    const float t = std::clamp(world().time().deltaTime * doorSpeed, 0.0f, 1.0f);
    for (engine::GameObject* pole : poles) {
        const Vector3 p = pole->localPosition();
        pole->SetLocalPosition(Vector3::Slerp(p, {p.x, doorOpenPos, p.z}, t));
    }
    // While t is below 1 the poles come close to doorOpenPos without landing on it, hence a stop
    // height above the target. The first pole stands for all, which relies on them starting at one
    // height.
    if (poles[0]->localPosition().y <= kPoleDownHeight) OpenGate = false;
}
