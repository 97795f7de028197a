// The window: CPU time to build and submit one frame of a 21 x 21 arena with 20 runners, and a
// cold start to the first drawn frame. Needs a display (run under xvfb-run); without one both
// report an error and measure nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "assembly/GameComponents.h"
#include "assembly/GamePlayScene.h"
#include "assembly/autopilot/Autopilot.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/Gl.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/resources/Resources.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiCanvas.h"

namespace {

std::filesystem::path DataFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "tilechase-bench-render";
    std::filesystem::create_directories(dir);
    return dir;
}

/// The game's scene in `world`, with a custom match on the largest arena (21 x 21) set up as
/// the menu's custom-game button does, the autopilot as the player's runner.
void BuildMatch(engine::World& world, int runners) {
    world.MakeActive();
    GameManager::Instance().InitializeGame();
    GamePlayScene::Register(world);
    world.Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
    world.CreateObject("Autopilot").AddComponent<Autopilot>();
    GamePlayScene::PlayCustom(world, PlayerType::Runner, 4, runners, 5);
}

/// Plays on until the match has started (and a second more, so everyone is under way); false
/// when it never starts or its arena is not 21 x 21, which would measure another frame.
bool StartMatch(benchmark::State& state, engine::World& world) {
    GridManager* arena = GamePlayScene::Arena(world);
    for (int i = 0; i < 3000 && arena && !arena->GameStart; ++i) world.Frame(1.0f / 30);
    world.RunSeconds(1.0f, 1.0f / 30);
    arena = GamePlayScene::Arena(world);
    if (arena && arena->GameStart && arena->Tiles.size() > 17u * 17u) return true;  // more than the next size down
    state.SkipWithError(arena && arena->GameStart ? "the match's arena is not 21 x 21" : "the match did not start");
    return false;
}

void Setup() {
    engine::Log::SetStderr(false);
    RegisterGameComponents();
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    engine::Application::SetPersistentDataPath(DataFolder());
    GameManager::ResetForTests();
}

/// Our side of a frame: every part's matrices and colour collected, sorted and ready for GL, and
/// the UI laid out. No display needed; this is the CPU cost a GPU cannot take over.
void BM_BuildFrame21x21With20Runners(benchmark::State& state) {
    Setup();
    {
        engine::Random::InitState(11);
        engine::World world;
        BuildMatch(world, 20);
        if (!StartMatch(state, world)) return;
        std::size_t parts = 0;
        for (auto _ : state) {
            const auto frame = engine::render::SceneRenderer::Build(world, 16.0f / 9.0f);
            const auto widgets = engine::ScreenLayout::Collect(world, engine::UiCanvas::ForWindow(1280, 720).size);
            parts = frame.opaque.size() + frame.clear.size();
            benchmark::DoNotOptimize(widgets.data());
        }
        state.counters["parts"] = static_cast<double>(parts);
        state.counters["objects"] = static_cast<double>(world.objects().size());
    }
    GameManager::ResetForTests();
}
BENCHMARK(BM_BuildFrame21x21With20Runners)->Unit(benchmark::kMicrosecond);

/// The whole frame through GL. Under Mesa's llvmpipe the vertex shading runs on the calling
/// thread, so this includes the GPU's work done by the CPU; on a GPU it is the build above
/// plus the driver's call overhead.
void BM_DrawFrame21x21With20Runners(benchmark::State& state) {
    Setup();
    engine::render::Window window;
    if (!window.Open("bench", 1280, 720)) {
        state.SkipWithError("no display");
        return;
    }
    {
        engine::Random::InitState(11);
        engine::World world;
        BuildMatch(world, 20);
        if (!StartMatch(state, world)) return;
        for (auto _ : state) {
            window.Draw(world);  // scene and UI: every draw call built and handed to GL
            state.PauseTiming();
            glFinish();  // the rasteriser's work is not the frame's CPU cost
            window.Present();
            state.ResumeTiming();
        }
        state.counters["objects"] = static_cast<double>(world.objects().size());
    }
    GameManager::ResetForTests();
}
BENCHMARK(BM_DrawFrame21x21With20Runners)->Unit(benchmark::kMillisecond);

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        // Nothing parsed or decoded is kept from the last start.
        engine::Resources::ClearCache();
        engine::AudioClip::ClearCache();
        GameManager::ResetForTests();
        {
            engine::render::Window window;
            if (!window.Open("bench", 1280, 720)) {
                state.SkipWithError("no display");
                return;
            }
            engine::World world;
            BuildMatch(world, 3);
            world.Frame(1.0f / 60.0f);
            window.Draw(world);
            glFinish();
            window.Present();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    GameManager::ResetForTests();
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
