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

void BM_BakeArena(benchmark::State& state) {
    engine::World world;
    BuildArena(world);
    auto& nav = world.Service<engine::NavigationWorld>();
    nav.settings.tileSize = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
    state.counters["tiles"] = nav.tileCount();
}
BENCHMARK(BM_BakeArena)->Arg(16)->Arg(24)->Arg(32)->Arg(48)->Arg(128)->Unit(benchmark::kMillisecond);

/// Enabling a safe-zone sized obstacle and disabling it again, each with its tile rebuilds.
void BM_ToggleObstacle(benchmark::State& state) {
    engine::World world;
    BuildArena(world);
    auto& nav = world.Service<engine::NavigationWorld>();
    nav.settings.tileSize = static_cast<int>(state.range(0));
    nav.Bake();
    engine::GameObject& zone = world.CreateObject("zone");
    zone.SetPosition({static_cast<float>(state.range(1)), 0, 3});
    auto& obstacle = zone.AddComponent<engine::NavMeshObstacle>();
    obstacle.size = {0.9f, 1.2f, 0.9f};
    obstacle.center = {0, 0.5f, 0};
    for (auto _ : state) {
        obstacle.SetEnabled(false);
        obstacle.SetEnabled(true);
    }
}
// The second argument puts the zone inside one tile (2) or on a tile corner (-5 with 24, ...).
BENCHMARK(BM_ToggleObstacle)->ArgsProduct({{16, 20, 24, 32}, {-6, -3, 0, 2, 5}})->Unit(benchmark::kMicrosecond);

void BM_CrowdUpdate25(benchmark::State& state) {
    engine::World world;
    BuildArena(world);
    auto& nav = world.Service<engine::NavigationWorld>();
    nav.Bake();
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 25; ++i) {
        engine::GameObject& o = world.CreateObject("agent");
        o.SetPosition({static_cast<float>(i % 5) * 3 - 6, 0, static_cast<float>(i / 5) * 3 - 6});
        agents.push_back(&o.AddComponent<engine::NavMeshAgent>());
    }
    int next = 0;
    auto retarget = [&](engine::NavMeshAgent* a) {
        ++next;
        a->SetDestination({static_cast<float>((next * 7) % 17 - 8), 0, static_cast<float>((next * 11) % 17 - 8)});
    };
    for (auto* a : agents) retarget(a);
    for (int i = 0; i < 30; ++i) nav.FrameStep(1.0f / 60);
    for (auto _ : state) {
        nav.FrameStep(1.0f / 60);
        for (auto* a : agents)
            if (!a->hasPath()) retarget(a);
    }
}
BENCHMARK(BM_CrowdUpdate25)->Unit(benchmark::kMicrosecond);

}  // namespace
