// A whole match: a 21 x 21 custom match with 20 computer runners at difficulty 4 and the
// autopilot as the player's runner, played headless from the tap to the outcome; then one frame
// and one physics step of that match against the same scene's Box2D world and DetourCrowd
// stepped bare (no game code), the floor our engine layer and characters are measured against.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <box2d/b2_world.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "framework/SaveData.h"
#include "game/GameComponents.h"
#include "game/GameManager.h"
#include "game/GamePlayScene.h"
#include "game/GridManager.h"
#include "game/autopilot/Autopilot.h"
#include "game/simulation/MatchSimulation.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;  // the simulations' frame time
constexpr float kStep = 0.02f;

MatchPlan BigMatch(std::uint64_t seed) {
    MatchPlan plan;
    plan.custom = true;
    plan.side = PlayerType::Runner;
    plan.difficulty = 4;
    plan.runners = 20;
    plan.mapSize = 5;
    plan.seed = seed;
    return plan;
}

/// Game state of its own for each setup: a scratch data folder and fresh game-wide objects.
void FreshGame() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tilechase-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    engine::Log::SetStderr(false);
    RegisterGameComponents();
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    engine::Application::SetPersistentDataPath(folder);
    GameManager::ResetForTests();
}

void BM_WholeMatch21x21With20RunnersDifficulty4(benchmark::State& state) {
    std::uint64_t seed = 1;
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        FreshGame();
        const auto start = std::chrono::steady_clock::now();
        const MatchReport report = MatchSimulation::Play(BigMatch(seed++));
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += report.gameSeconds;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_WholeMatch21x21With20RunnersDifficulty4)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The big match, set up and played until a few seconds after the tap, so every character is
/// under way; the world stays for the measurements.
struct RunningMatch {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    GridManager* arena = nullptr;

    RunningMatch() {
        FreshGame();
        engine::Random::InitState(7);
        world->MakeActive();
        GameManager::Instance().InitializeGame();
        GamePlayScene::Register(*world);
        world->Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
        world->CreateObject("Autopilot").AddComponent<Autopilot>();
        // As the menu's custom-game button starts it.
        GamePlayScene::PlayCustom(*world, PlayerType::Runner, 4, 20, 5);
        arena = GamePlayScene::Arena(*world);
        for (int i = 0; i < 3000 && arena && !arena->GameStart; ++i) world->Frame(kFrame);
        for (int i = 0; i < 60; ++i) world->Frame(kFrame);
    }
    engine::PhysicsWorld& physics() { return world->Service<engine::PhysicsWorld>(); }
    dtCrowd& crowd() { return *world->Service<engine::NavigationWorld>().crowd(); }
    /// Plays on when the match ended during the measurement, so every frame measured is play.
    bool Over() const { return !arena || !arena->GameStart; }
};

/// A setup whose match is not under way would measure a world where nobody decides anything.
bool Playing(benchmark::State& state, const RunningMatch& match) {
    if (!match.Over()) return true;
    state.SkipWithError("the match is not under way after its setup");
    return false;
}

void BM_MatchFrame(benchmark::State& state) {
    std::optional<RunningMatch> match(std::in_place);
    if (!Playing(state, *match)) return;
    for (auto _ : state) {
        if (match->Over()) {
            // The old world goes first: a match is set up in the one world there is.
            state.PauseTiming();
            match.reset();
            match.emplace();
            state.ResumeTiming();
            if (!Playing(state, *match)) break;
        }
        match->world->Frame(kFrame);
    }
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// The floor of a frame: the same scene's Box2D world stepped as often as a frame steps it on
// average (a frame of 1/30 s runs 5/3 steps of 0.02 s) and its crowd updated once.
void BM_FloorFrame(benchmark::State& state) {
    RunningMatch match;
    if (!Playing(state, match)) return;
    b2World& box2d = match.physics().box2d();
    dtCrowd& crowd = match.crowd();
    double owed = 0;
    for (auto _ : state) {
        for (owed += kFrame; owed >= kStep; owed -= kStep)
            box2d.Step(kStep, match.physics().velocityIterations, match.physics().positionIterations);
        crowd.update(kFrame, nullptr);
    }
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMicrosecond);

// One physics step with every character's decisions (their FixedUpdate, the engine's sync of
// bodies and colliders, the contact handlers) against Box2D's step of the same world alone.
void BM_MatchPhysicsStep(benchmark::State& state) {
    RunningMatch match;
    if (!Playing(state, match)) return;
    for (auto _ : state) match.world->StepPhysics();
}
BENCHMARK(BM_MatchPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_FloorPhysicsStep(benchmark::State& state) {
    RunningMatch match;
    if (!Playing(state, match)) return;
    b2World& box2d = match.physics().box2d();
    for (auto _ : state) box2d.Step(kStep, match.physics().velocityIterations, match.physics().positionIterations);
}
BENCHMARK(BM_FloorPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
