// Engine core: instantiating a full arena's worth of pieces, and resuming many routines.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/ComponentTypes.h"
#include "platform/resources/Template.h"

namespace {

struct Piece : engine::Component {
    bool unlocked = false;
    void Configure(const engine::Json& j) { engine::Read(j, "unlocked", unlocked); }
};

// Both registrations come before FromJson because the JSON names its component types by string.
// The result is dereferenced unchecked, so an edit to the JSON must still yield a template.
engine::Template PieceTemplate() {
    engine::RegisterPlatformComponents();
    engine::ComponentTypes::Register<Piece>("BenchPiece");
    const auto j = engine::Json::parse(R"({"name": "Tile", "tag": "Tile",
        "components": [{"type": "Renderer", "size": [1, 0.2, 1]}, {"type": "BenchPiece"}]})");
    return *engine::Template::FromJson(j, "bench/Tile", nullptr);
}

// The largest arena creates 441 pieces plus 24 gate-related objects in one step.
void BM_Instantiate465(benchmark::State& state) {
    const engine::Template t = PieceTemplate();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        auto& root = world->CreateObject("Arena");
        state.ResumeTiming();
        // Places pieces in rows of 21: i = 22 lands at x 1, z 1, and the last, i = 464, at x 2, z
        // 22. The 24 beyond 441 thus spill into rows 21 and 22.
        for (int i = 0; i < 465; ++i)
            world->Instantiate(t, {static_cast<float>(i % 21), 0, static_cast<float>(i / 21)}, {}, &root);
        // Destroying the pieces stays out of the figure, which covers creation only.
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate465)->Unit(benchmark::kMicrosecond);

struct Host : engine::Component {};

// Never finishes, so the number of waiting routines stays constant between passes. The counter is
// held by reference and must outlive every resume.
engine::Routine Forever(long& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame{};
    }
}

// Starting the routines happens before the timed loop. One pass is a whole frame of 10000 resumes,
// so 500 µs reported would mean 50 ns per routine.
void BM_Resume10000Routines(benchmark::State& state) {
    engine::World world;
    auto& host = world.CreateObject("host").AddComponent<Host>();
    long counter = 0;
    for (int i = 0; i < 10000; ++i) host.StartCoroutine(Forever(counter));
    for (auto _ : state) {
        world.time().frameCount++;  // a new frame: every NextFrame wait is due
        world.routines().ResumeDue();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
