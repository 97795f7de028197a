// Navigation: baking the largest arena, toggling one obstacle, one crowd update of 25 agents.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"

namespace {

using engine::Vector3;

constexpr int kHalf = 10;  // cells -10..10: a 21 x 21 floor

bool IsHole(int c, int r) {
    // About 5 % of the cells, away from the rim, in a fixed scatter.
    if (c <= -kHalf || c >= kHalf || r <= -kHalf || r >= kHalf) return false;
    return ((c + 31) * 7919 + (r + 17) * 104729) % 100 < 5;
}

void AddSource(engine::World& world, Vector3 at) {
    engine::GameObject& o = world.CreateObject("floor");
    o.SetPosition(at);
    o.AddComponent<engine::NavMeshSource>().size = {1, 0.2f, 1};
}

/// The largest arena: 1 x 1 floor cells with holes, and a strip outside each of the 12 gate
/// cells (three per side) up to the exits.
void BuildArena(engine::World& world) {
    for (int c = -kHalf; c <= kHalf; ++c)
        for (int r = -kHalf; r <= kHalf; ++r)
            if (!IsHole(c, r)) AddSource(world, {static_cast<float>(c), 0, static_cast<float>(r)});
    for (int i = 1; i <= 3; ++i) {
        const auto k = static_cast<float>(i);
        const auto out = static_cast<float>(kHalf + 1);
        AddSource(world, {-out, 0, k});
        AddSource(world, {out, 0, -k});
        AddSource(world, {-k, 0, -out});
        AddSource(world, {k, 0, out});
    }
}

engine::NavMeshObstacle& AddObstacle(engine::World& world, Vector3 at, Vector3 size) {
    engine::GameObject& o = world.CreateObject("obstacle");
    o.SetPosition(at);
    auto& obstacle = o.AddComponent<engine::NavMeshObstacle>();
    obstacle.size = size;
    obstacle.center = {0, 0.5f, 0};
    return obstacle;
}

/// The closed gates: one 1 x 1 obstacle on each of the 12 gate cells on the rim.
void AddGates(engine::World& world) {
    for (int i = 1; i <= 3; ++i) {
        const auto k = static_cast<float>(i);
        const auto rim = static_cast<float>(kHalf);
        for (Vector3 at : {Vector3{-rim, 0, k}, Vector3{rim, 0, -k}, Vector3{-k, 0, -rim}, Vector3{k, 0, rim}})
            AddObstacle(world, at, {1, 1.2f, 1});
    }
}

/// Arguments: tile side in cells of 0.2 (16 is the default; 128 bakes the arena as one tile);
/// 1 voxelises the whole area once (the default), 0 each tile with its border apart (the
/// older way); threads the tiles are built on (0, the default, takes the machine's cores up
/// to 4; 1 is the older bake's one thread). Every case must give the tiles of the older way on
/// one thread, or it reports an error instead of a time. tile:16/once:0/threads:1 is the bake
/// as it was before the area field and the threads, the case the others are measured against.
void BM_BakeArena(benchmark::State& state) {
    engine::World world;
    BuildArena(world);
    auto& nav = world.Service<engine::NavigationWorld>();
    nav.settings.tileSize = static_cast<int>(state.range(0));
    nav.settings.voxeliseAreaOnce = state.range(1) != 0;
    nav.settings.bakeThreads = static_cast<int>(state.range(2));
    engine::World reference;
    BuildArena(reference);
    auto& apart = reference.Service<engine::NavigationWorld>();
    apart.settings = nav.settings;
    apart.settings.voxeliseAreaOnce = false;
    apart.settings.bakeThreads = 1;
    const Vector3 from{-9, 0, -9}, to{9, 0, 8};
    if (!nav.Bake() || !apart.Bake() || nav.tileCount() != apart.tileCount() || !nav.PathLength(from, to) ||
        nav.PathLength(from, to) != apart.PathLength(from, to)) {
        state.SkipWithError("the bake failed or does not match the tiles voxelised apart");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
    state.counters["tiles"] = nav.tileCount();
}
BENCHMARK(BM_BakeArena)
    ->ArgNames({"tile", "once", "threads"})
    ->ArgsProduct({{16}, {0, 1}, {1, 0}})
    ->Args({24, 1, 0})
    ->Args({32, 1, 0})
    ->Args({128, 1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// The bake as a match starts it: the 12 closed gates are cut in right after it.
void BM_BakeArenaWithClosedGates(benchmark::State& state) {
    engine::World world;
    BuildArena(world);
    AddGates(world);
    auto& nav = world.Service<engine::NavigationWorld>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
}
BENCHMARK(BM_BakeArenaWithClosedGates)->Unit(benchmark::kMillisecond);

/// Disabling a safe-zone sized obstacle and enabling it again, each with its tile rebuilds.
/// Arguments: tile side in cells; x of the zone (2 lies inside one tile column, -3 on a tile
/// edge with the default tiles).
void BM_ToggleObstacle(benchmark::State& state) {
    engine::World world;
    BuildArena(world);
    auto& nav = world.Service<engine::NavigationWorld>();
    nav.settings.tileSize = static_cast<int>(state.range(0));
    nav.Bake();
    auto& zone = AddObstacle(world, {static_cast<float>(state.range(1)), 0, 3}, {0.9f, 1.2f, 0.9f});
    for (auto _ : state) {
        zone.SetEnabled(false);
        zone.SetEnabled(true);
    }
}
BENCHMARK(BM_ToggleObstacle)->ArgsProduct({{16, 24}, {2, -3}})->Unit(benchmark::kMicrosecond);

/// 25 agents walking to destinations across the arena; each benchmark iteration is one frame
/// step (the crowd update and the objects following their agents).
struct Crowd {
    engine::World world;
    engine::NavigationWorld& nav = world.Service<engine::NavigationWorld>();
    std::vector<engine::NavMeshAgent*> agents;
    int next = 0;

    Crowd() {
        BuildArena(world);
        nav.Bake();
        for (int i = 0; i < 25; ++i) {
            engine::GameObject& o = world.CreateObject("agent");
            o.SetPosition({static_cast<float>(i % 5) * 3 - 6, 0, static_cast<float>(i / 5) * 3 - 6});
            agents.push_back(&o.AddComponent<engine::NavMeshAgent>());
        }
        for (auto* a : agents) Retarget(*a);
        for (int i = 0; i < 30; ++i) nav.FrameStep(1.0f / 60);
    }
    void Retarget(engine::NavMeshAgent& a) {
        ++next;
        a.SetDestination({static_cast<float>((next * 7) % 17 - 8), 0, static_cast<float>((next * 11) % 17 - 8)});
    }
    void Step() {
        nav.FrameStep(1.0f / 60);
        for (auto* a : agents)
            if (!a->hasPath()) Retarget(*a);
    }
};

void BM_CrowdUpdate25(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) crowd.Step();
}
BENCHMARK(BM_CrowdUpdate25)->Unit(benchmark::kMicrosecond);

/// A toggle while 25 agents walk: the rebuild, the path checks and the replanning it causes,
/// and the frame step that carries the new paths out.
void BM_ToggleObstacleWithCrowd(benchmark::State& state) {
    Crowd crowd;
    auto& zone = AddObstacle(crowd.world, {2, 0, 3}, {0.9f, 1.2f, 0.9f});
    bool on = true;
    for (auto _ : state) {
        on = !on;
        zone.SetEnabled(on);
        crowd.Step();
    }
}
BENCHMARK(BM_ToggleObstacleWithCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
