#include "assembly/simulation/MatchSimulation.h"

#include <memory>

#include "assembly/GamePlayScene.h"
#include "assembly/autopilot/Autopilot.h"
#include "assembly/simulation/MatchObserver.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace {

/// Frames a finished match runs on so that what the end dialogue triggers has happened.
constexpr int kFramesAfterDialogue = 2;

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
