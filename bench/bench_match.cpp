// A whole match: a 21 x 21 custom match with 20 computer runners at difficulty 4 and the
// autopilot as the player's runner, played headless from the tap to the outcome; then the
// physics steps and the frames of that match in play, each against the bare libraries doing
// the same work in the same run: a copy of the match's Box2D world, a DetourCrowd on its mesh
// and a DetourTileCache on a copy of its mesh, given before each step and update what the
// match gave its own, and the same obstacle changes (see bench/support).
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <box2d/b2_world.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "assembly/GameComponents.h"
#include "assembly/GamePlayScene.h"
#include "assembly/autopilot/Autopilot.h"
#include "assembly/simulation/MatchSimulation.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "support/BareBox2dReplay.h"
#include "support/BareCrowdReplay.h"
#include "support/BareTileCacheReplay.h"
#include "support/Meter.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;  // the simulations' frame time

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
    const engine::TiledNavMesh& mesh() { return *world->Service<engine::NavigationWorld>().tiledMesh(); }
    /// Plays on when the match ended during the measurement, so every frame measured is play.
    bool Over() const { return !arena || !arena->GameStart; }
};

/// A setup whose match is not under way would measure a world where nobody decides anything.
bool Playing(benchmark::State& state, const RunningMatch& match) {
    if (!match.Over()) return true;
    state.SkipWithError("the match is not under way after its setup");
    return false;
}

using benchsupport::Cost;

/// What a measurement added up, over every match it played.
struct Totals {
    /// Our steps, frames and navigation frame steps; the bare libraries' steps and crowd updates.
    Cost ourSteps, ourFrame, ourCrowd, bareSteps, bareCrowd;
    /// The bare tile cache replaying the obstacle changes made in our physics steps, in our
    /// navigation frame steps and elsewhere in the frame (a safe zone taken or left in Update).
    Cost bareTilesInSteps, bareTilesInCrowd, bareTilesElsewhere;
    /// Navigation tiles rebuilt on each side; frames after which the two meshes held a
    /// different number of polygons; measurements whose mesh was baked again.
    long ourTilesRebuilt = 0, bareTilesRebuilt = 0, meshMismatches = 0, rebakes = 0;
    long steps = 0, frames = 0;
    /// Dynamic bodies that went a few steps, of how many, over the matches played.
    int moved = 0, bodies = 0;
    /// Box2D contacts after each step, and the crowd's agent speeds after each update, summed
    /// on both sides: the bare libraries did the same work when these agree.
    double ourContacts = 0, bareContacts = 0, ourAgentSpeed = 0, bareAgentSpeed = 0;
};

/// Plays a match frame by frame and, after each frame, makes the bare libraries do what the
/// frame made them do: every physics step the frame ran is replayed into a copy of its Box2D
/// world, and its crowd update into a bare DetourCrowd. Measures both sides (recording the
/// inputs is taken out of ours), and how far the moving bodies went, so a measurement of a
/// world where nobody moves is refused.
class SideBySide : engine::World::StepObserver, engine::PhysicsWorld::StepObserver,
                   engine::NavigationWorld::CrowdObserver {
public:
    SideBySide(RunningMatch& match, Totals& totals)
        : match_(match), t_(totals), tiles_(match.mesh()), ourMesh_(benchsupport::Count(*match.mesh().navMesh())),
          bareMesh_(benchsupport::Count(tiles_.navMesh())) {
        if (!tiles_.ready()) ++t_.rebakes;
        match.world->SetStepObserver(this);
        match.physics().SetStepObserver(this);
        match.world->Service<engine::NavigationWorld>().SetCrowdObserver(this);
    }
    ~SideBySide() override {
        for (const auto& [first, last] : travel_)
            if (b2Distance(first, last) >= kMovedDistance) ++t_.moved;
        t_.bodies += static_cast<int>(travel_.size());
        match_.world->SetStepObserver(nullptr);
        match_.physics().SetStepObserver(nullptr);
        match_.world->Service<engine::NavigationWorld>().SetCrowdObserver(nullptr);
    }
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    /// One frame of ours, then the same frame's work in the bare libraries.
    [[gnu::noinline]] void Frame() {  // one symbol, so callgrind can count the measured frames alone
        const Cost recorded = recording_;
        const benchsupport::Reading start = meter_.Now();
        match_.world->Frame(kFrame);
        t_.ourFrame += meter_.Since(start) - (recording_ - recorded);
        ++t_.frames;
        for (const benchsupport::StepInputs& s : steps_) {
            const benchsupport::Reading b = meter_.Now();
            box2d_->Step(s);
            t_.bareSteps += meter_.Since(b);
            t_.bareContacts += box2d_->world().GetContactCount();
        }
        steps_.clear();
        ReplayObstacleChanges();
        if (crowdInputs_) {
            if (!crowd_) crowd_.emplace(match_.crowd());
            const benchsupport::Reading c = meter_.Now();
            crowd_->Update(*crowdInputs_);
            t_.bareCrowd += meter_.Since(c);
            t_.bareAgentSpeed += AgentSpeeds(crowd_->crowd());
            t_.ourAgentSpeed += AgentSpeeds(match_.crowd());
            crowdInputs_.reset();
        }
    }

private:
    static constexpr float kMovedDistance = 2.0f;

    /// Where in the frame an obstacle change was made: its replay counts on the same side.
    enum class Phase { Elsewhere, Steps, Crowd };
    struct ObstacleChange {
        enum Kind { Add, Remove, Flush } kind;
        unsigned ref = 0;
        dtTileCacheObstacle shape{};
        Phase phase = Phase::Elsewhere;
    };

    void ReplayObstacleChanges() {
        if (changes_.empty()) return;
        bool flushed = false;
        for (const ObstacleChange& c : changes_) {
            const benchsupport::Reading start = meter_.Now();
            if (c.kind == ObstacleChange::Add) tiles_.Add(c.shape, c.ref);
            else if (c.kind == ObstacleChange::Remove) tiles_.Remove(c.ref);
            else tiles_.Flush(), flushed = true;
            const Cost spent = meter_.Since(start);
            (c.phase == Phase::Steps ? t_.bareTilesInSteps
                                     : c.phase == Phase::Crowd ? t_.bareTilesInCrowd : t_.bareTilesElsewhere) += spent;
        }
        changes_.clear();
        if (!flushed) return;
        const benchsupport::MeshCounts ours = benchsupport::Count(*match_.mesh().navMesh());
        const benchsupport::MeshCounts bare = benchsupport::Count(tiles_.navMesh());
        t_.ourTilesRebuilt += ours.tileSalts - ourMesh_.tileSalts;
        t_.bareTilesRebuilt += bare.tileSalts - bareMesh_.tileSalts;
        if (ours.polygons != bare.polygons) ++t_.meshMismatches;
        ourMesh_ = ours, bareMesh_ = bare;
    }
    void Note(ObstacleChange change) {
        const benchsupport::Reading start = meter_.Now();
        change.phase = phase_;
        changes_.push_back(change);
        recording_ += meter_.Since(start);
    }
    void ObstacleAdded(const dtTileCache& cache, unsigned obstacle) override {
        if (&cache != match_.mesh().tileCache()) ++t_.rebakes;
        Note({ObstacleChange::Add, obstacle, *cache.getObstacle(static_cast<int>(cache.decodeObstacleIdObstacle(obstacle)))});
    }
    void ObstacleRemoved(unsigned obstacle) override { Note({ObstacleChange::Remove, obstacle}); }
    void ObstaclesFlushed() override { Note({ObstacleChange::Flush}); }

    static double AgentSpeeds(dtCrowd& crowd) {
        double sum = 0;
        for (int i = 0; i < crowd.getAgentCount(); ++i)
            if (const dtCrowdAgent* ag = crowd.getAgent(i); ag->active)
                sum += std::sqrt(ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2]);
        return sum;
    }
    void AfterBox2dStep(b2World& world) override { t_.ourContacts += world.GetContactCount(); }

    void FixedStepBegins() override {
        phase_ = Phase::Steps;
        stepStart_ = meter_.Now();
        recordedInStep_ = recording_;
    }
    void FixedStepEnds() override {
        t_.ourSteps += meter_.Since(stepStart_) - (recording_ - recordedInStep_);
        ++t_.steps;
        phase_ = Phase::Elsewhere;
    }
    void BeforeBox2dStep(b2World& world, float dt) override {
        const benchsupport::Reading start = meter_.Now();
        if (!box2d_ || !box2d_->SameShapeAs(world)) {
            steps_.clear();  // a body came or went: the copy starts again from here
            box2d_.emplace(world, match_.world->Service<engine::PhysicsLayers>(), match_.physics().velocityIterations,
                           match_.physics().positionIterations);
        }
        steps_.push_back(benchsupport::Record(world, dt));
        NoteTravel(world);
        recording_ += meter_.Since(start);
    }
    void FrameStepBegins() override {
        phase_ = Phase::Crowd;
        crowdStart_ = meter_.Now();
        recordedInCrowd_ = recording_;
    }
    void BeforeCrowdUpdate(dtCrowd& crowd, float dt) override {
        const benchsupport::Reading start = meter_.Now();
        crowdInputs_ = benchsupport::Record(crowd, dt);
        recording_ += meter_.Since(start);
    }
    void FrameStepEnds() override {
        t_.ourCrowd += meter_.Since(crowdStart_) - (recording_ - recordedInCrowd_);
        phase_ = Phase::Elsewhere;
    }
    void NoteTravel(const b2World& world) {
        std::size_t i = 0;
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_dynamicBody) continue;
            if (i == travel_.size()) travel_.push_back({b->GetPosition(), b->GetPosition()});
            travel_[i++].second = b->GetPosition();
        }
    }

    RunningMatch& match_;
    Totals& t_;
    benchsupport::Meter meter_;
    benchsupport::Reading stepStart_, crowdStart_;
    Cost recording_;  ///< spent recording inputs, taken out of our figures
    Cost recordedInStep_, recordedInCrowd_;
    std::optional<benchsupport::BareBox2dReplay> box2d_;
    std::optional<benchsupport::BareCrowdReplay> crowd_;
    std::vector<benchsupport::StepInputs> steps_;
    std::optional<benchsupport::CrowdInputs> crowdInputs_;
    benchsupport::BareTileCacheReplay tiles_;
    benchsupport::MeshCounts ourMesh_, bareMesh_;  ///< after the last flush replayed
    std::vector<ObstacleChange> changes_;
    Phase phase_ = Phase::Elsewhere;
    std::vector<std::pair<b2Vec2, b2Vec2>> travel_;
};

/// Refuses a measurement in which fewer than half of the characters went a few steps.
/// (Call once the last match's SideBySide is gone.)
bool CharactersMoved(benchmark::State& state, const Totals& t) {
    state.counters["bodies_moved"] = t.moved;
    state.counters["dynamic_bodies"] = t.bodies;
    if (t.bodies > 0 && t.moved * 2 >= t.bodies) return true;
    state.SkipWithError("the characters did not move: this would measure a frozen world");
    return false;
}

/// Refuses a floor that did less (or more) than the match: its contacts, and for the crowd
/// its agents' speeds, within 10 % of the match's; the same navigation tiles rebuilt, into a
/// mesh with as many polygons as the match's after every rebuild.
bool SameWork(benchmark::State& state, const Totals& t, bool crowd) {
    const auto near = [](double a, double b) { return b > 0 && std::abs(a - b) <= 0.1 * b; };
    state.counters["bare_contacts_per_match"] = t.bareContacts / std::max(1.0, t.ourContacts);
    if (!near(t.bareContacts, t.ourContacts)) {
        state.SkipWithError("the bare Box2D world did not keep the match's contacts");
        return false;
    }
    state.counters["tiles_rebuilt"] = static_cast<double>(t.ourTilesRebuilt);
    state.counters["bare_tiles_rebuilt"] = static_cast<double>(t.bareTilesRebuilt);
    if (t.rebakes > 0) {
        state.SkipWithError("the navigation mesh was baked again during the measurement");
        return false;
    }
    if (t.bareTilesRebuilt != t.ourTilesRebuilt || t.meshMismatches > 0) {
        state.SkipWithError("the bare tile cache did not rebuild the match's tiles");
        return false;
    }
    if (!crowd) return true;
    state.counters["bare_speed_per_match"] = t.bareAgentSpeed / std::max(1e-9, t.ourAgentSpeed);
    if (near(t.bareAgentSpeed, t.ourAgentSpeed)) return true;
    state.SkipWithError("the bare crowd's agents did not move as the match's did");
    return false;
}

/// Ours against the bare libraries' share: microseconds and instructions each (per step or
/// frame), and the ratios of both.
void Report(benchmark::State& state, const std::string& prefix, const Cost& ours, const Cost& bare, double count) {
    state.counters[prefix + "ours_us"] = ours.seconds / count * 1e6;
    state.counters[prefix + "bare_us"] = bare.seconds / count * 1e6;
    state.counters[prefix + "time_ratio"] = ours.seconds / bare.seconds;
    if (bare.instructions <= 0) return;  // no instruction counter on this machine
    state.counters[prefix + "ours_kinstr"] = ours.instructions / count * 1e-3;
    state.counters[prefix + "bare_kinstr"] = bare.instructions / count * 1e-3;
    state.counters[prefix + "instr_ratio"] = ours.instructions / bare.instructions;
}

/// Frames of play per iteration: enough steps to see bodies move, short of the match's end.
constexpr int kFramesPerIteration = 30;

/// Plays the iteration's frames; a match that ended is set up again (untimed).
bool PlayIteration(benchmark::State& state, std::optional<RunningMatch>& match, std::optional<SideBySide>& run,
                   Totals& totals) {
    for (int i = 0; i < kFramesPerIteration; ++i) {
        if (match->Over()) {
            run.reset();
            match.reset();  // the old world goes first: a match is set up in the one world there is
            match.emplace();
            if (!Playing(state, *match)) return false;
            run.emplace(*match, totals);
        }
        run->Frame();
    }
    return true;
}

// One physics step of the match in play: every character's FixedUpdate, the engine's sync of
// bodies and colliders, Box2D's step and the contact handlers; against the same step's inputs
// replayed into the bare copy of its Box2D world, with the tile rebuilds of the safe zones
// taken or left in those steps replayed into the bare tile cache. The frames around the steps
// (the crowd, the characters' Update) run too but are not counted.
void BM_MatchPhysicsStepVsBareBox2d(benchmark::State& state) {
    std::optional<RunningMatch> match(std::in_place);
    if (!Playing(state, *match)) return;
    Totals t;
    std::optional<SideBySide> run(std::in_place, *match, t);
    for (auto _ : state) {
        const double before = t.ourSteps.seconds;
        const long steps = t.steps;
        if (!PlayIteration(state, match, run, t)) return;
        state.SetIterationTime((t.ourSteps.seconds - before) / static_cast<double>(std::max(1L, t.steps - steps)));
    }
    run.reset();
    if (!CharactersMoved(state, t) || !SameWork(state, t, false)) return;
    Cost bare = t.bareSteps;
    bare += t.bareTilesInSteps;
    const double steps = static_cast<double>(t.steps);
    Report(state, "", t.ourSteps, bare, steps);
    state.counters["bare_box2d_us"] = t.bareSteps.seconds / steps * 1e6;
    state.counters["bare_tile_cache_us"] = t.bareTilesInSteps.seconds / steps * 1e6;
}
BENCHMARK(BM_MatchPhysicsStepVsBareBox2d)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(60);

// A whole headless frame (1/30 s) of the match in play against the bare libraries' share of
// it: the frame's physics steps replayed into bare Box2D, its crowd update into a bare
// DetourCrowd and its obstacle changes into a bare DetourTileCache. Also our physics steps with the navigation frame step (agents and crowd) alone,
// against the same bare work.
void BM_MatchFrameVsBareLibraries(benchmark::State& state) {
    std::optional<RunningMatch> match(std::in_place);
    if (!Playing(state, *match)) return;
    Totals t;
    std::optional<SideBySide> run(std::in_place, *match, t);
    for (auto _ : state) {
        const double before = t.ourFrame.seconds;
        const long frames = t.frames;
        if (!PlayIteration(state, match, run, t)) return;
        state.SetIterationTime((t.ourFrame.seconds - before) / static_cast<double>(std::max(1L, t.frames - frames)));
    }
    run.reset();
    if (!CharactersMoved(state, t) || !SameWork(state, t, true)) return;
    // The tile rebuilds count on the side of the part of the frame that made them.
    Cost bareStepsAndCrowd = t.bareSteps;
    bareStepsAndCrowd += t.bareCrowd;
    bareStepsAndCrowd += t.bareTilesInSteps;
    bareStepsAndCrowd += t.bareTilesInCrowd;
    Cost bareFrame = bareStepsAndCrowd;
    bareFrame += t.bareTilesElsewhere;
    Cost stepsAndCrowd = t.ourSteps;
    stepsAndCrowd += t.ourCrowd;
    const double frames = static_cast<double>(t.frames);
    Report(state, "frame_", t.ourFrame, bareFrame, frames);
    Report(state, "steps_and_crowd_", stepsAndCrowd, bareStepsAndCrowd, frames);
    state.counters["bare_box2d_us"] = t.bareSteps.seconds / frames * 1e6;
    state.counters["bare_crowd_us"] = t.bareCrowd.seconds / frames * 1e6;
    Cost tiles = t.bareTilesInSteps;
    tiles += t.bareTilesInCrowd;
    tiles += t.bareTilesElsewhere;
    state.counters["bare_tile_cache_us"] = tiles.seconds / frames * 1e6;
}
BENCHMARK(BM_MatchFrameVsBareLibraries)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(60);

}  // namespace
