#include "assembly/simulation/MatchSimulation.h"

#include <memory>
#include <string>

#include "assembly/GamePlayScene.h"
#include "assembly/autopilot/Autopilot.h"
#include "assembly/simulation/MatchObserver.h"
#include "framework/LMF_GamePlay.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace {

/// Frames a finished match runs on so that what the end dialogue triggers has happened.
constexpr int kFramesAfterDialogue = 2;

/// For a match that ended without an outcome: where it stood, on stderr through the log's error
/// level, so that a stall seen in a sweep says at once whether play ever began.
void TellStall(const engine::World& world, bool started, bool quit) {
    const GameManager& game = GameManager::Instance();
    const GridManager* arena = game.gManager.get();
    const LMF_GamePlay* flow = game.GC.get();
    engine::Log::Error(std::string("match stalled: ") + (started ? "play began" : "play never began") +
                       (quit ? ", a quit was requested" : "") + "; arena " + (arena ? "placed" : "missing") +
                       ", match screen " + (flow ? "placed" : "missing") +
                       (flow ? ", countdown at " + std::to_string(flow->startCounter) : std::string()) +
                       ", time scale " + std::to_string(world.time().timeScale) + ", game time " +
                       std::to_string(world.time().time) + " s");
}

/// Leaves the menu for the match screen and starts the match, as the menu's buttons do.
bool StartMatch(const MatchPlan& plan, engine::World& world) {
    if (plan.custom) return GamePlayScene::PlayCustom(world, plan.side, plan.difficulty, plan.runners, plan.mapSize);
    return GamePlayScene::PlayArcade(world);
}

}  // namespace

MatchReport MatchSimulation::Play(const MatchPlan& plan, const Progress& progress, const Hooks& hooks) {
    engine::Random::InitState(plan.seed);
    // The world first: the game-wide object puts its fader into the active world.
    auto owned = std::make_unique<engine::World>();
    engine::World& world = *owned;
    world.MakeActive();
    if (hooks.onWorld) hooks.onWorld(world);
    GameManager& game = GameManager::Instance();
    game.InitializeGame();
    if (SaveData* save = SaveData::Instance(); save && !plan.custom) {
        if (plan.level) save->Level = *plan.level;
        if (plan.sublevel) save->Sublevel = *plan.sublevel;
    }

    GamePlayScene::Register(world);
    world.Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
    if (plan.autopilot) world.CreateObject("Autopilot").AddComponent<Autopilot>();
    MatchReport report;
    report.seed = plan.seed;
    StartMatch(plan, world);

    MatchObserver observer(progress);
    for (long frame = 0; hooks.frames && frame < *hooks.frames; ++frame) {
        world.Frame(plan.frameSeconds);
        observer.Observe(world);
        if (hooks.afterFrame && !hooks.afterFrame(world)) break;
    }
    while (!hooks.frames && !observer.finished() && !engine::Application::quitRequested()) {
        world.Frame(plan.frameSeconds);
        observer.Observe(world);
        if (observer.playSeconds(world) > plan.stallSeconds) break;
        // A match that never starts (no arena, no flow) is a stall as well.
        if (!observer.started() && world.time().time > plan.stallSeconds) break;
    }
    for (int i = 0; !hooks.frames && observer.finished() && i < kFramesAfterDialogue; ++i)
        world.Frame(plan.frameSeconds);

    observer.Fill(world, report);
    if (!hooks.frames && !observer.finished())
        TellStall(world, observer.started(), engine::Application::quitRequested());
    if (const SaveData* save = SaveData::Instance()) {
        report.level = save->Level;
        report.sublevel = save->Sublevel;
        report.coins = save->Coins;
    }
    if (hooks.atEnd) hooks.atEnd(world, report);
    if (plan.keepWorld) {
        (void)owned.release();  // the process exits next and takes it all back at once
        return report;
    }
    world.DestroySceneObjects();
    world.FlushDestroyed();
    return report;
}
