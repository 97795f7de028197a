// The arena: a full 21 × 21 layout for 12 runners, navigation bake included.
#include <benchmark/benchmark.h>

#include <memory>

#include "assembly/GameComponents.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/resources/Resources.h"

namespace {

// Only CreateGrid runs on the clock: each pass builds a fresh world and grid while timing is
// paused, and pauses again before tearing them down. The template is loaded once, ahead of the
// loop, so loading it never counts.
void BM_LayOut21x21With12RunnersAndBake(benchmark::State& state) {
    RegisterGameComponents();
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    const engine::Template* gridTemplate = engine::Resources::LoadTemplate("Game/GridManager");
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->MakeActive();
        GameManager::Instance().Score = 0;
        // The first pass uses seed 1, the second seed 2 and so on, so a run covers a repeatable
        // series of seeds instead of timing one layout over and over.
        engine::Random::InitState(seed++);
        GridManager* grid = world->Instantiate(*gridTemplate).GetComponent<GridManager>();
        grid->gridSize = {21, 21};
        grid->PlayerCount = 12;
        world->Service<engine::NavigationWorld>();  // the service exists before the match
        state.ResumeTiming();
        grid->CreateGrid();
        state.PauseTiming();
        benchmark::DoNotOptimize(grid->LevelTiles);
        // The world goes before the GameManager singleton is reset, both off the clock.
        world.reset();
        GameManager::ResetForTests();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayOut21x21With12RunnersAndBake)->Unit(benchmark::kMillisecond);

}  // namespace
