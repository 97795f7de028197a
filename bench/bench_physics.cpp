// Physics: one fixed step of a full 21 x 21 arena with its characters running about.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kSize = 21;
constexpr int kCharacters = 25;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 3.0f;

/// The arena's pieces as children of one root (441 sensor tiles, 80 walls on the edge ring,
/// 12 gate poles, three per side outside the ring) and 25 characters on the floor.
struct Arena {
    engine::World world;
    std::vector<engine::Rigidbody*> characters;
    std::vector<engine::GameObject*> poles;
    std::uint32_t seed = 12345;

    Arena() {
        engine::GameObject& root = world.CreateObject("Arena");
        const float half = (kSize - 1) * 0.5f;
        for (int i = 0; i < kSize; ++i)
            for (int j = 0; j < kSize; ++j) {
                const float x = i - half, z = j - half;
                AddBox(root, "Tile", {x, 0, z}, {1, 0.2f, 1}, true);
                const bool edge = i == 0 || j == 0 || i == kSize - 1 || j == kSize - 1;
                if (edge) AddBox(root, "Boundary", {x, 0.2f, z}, {1, 1.5f, 1}, false);
            }
        for (int side = 0; side < 4; ++side)
            for (int k = -1; k <= 1; ++k) {
                const float out = half + 1;
                const engine::Vector3 at = side == 0   ? engine::Vector3{-out, 0, float(k)}
                                           : side == 1 ? engine::Vector3{out, 0, float(k)}
                                           : side == 2 ? engine::Vector3{float(k), 0, out}
                                                       : engine::Vector3{float(k), 0, -out};
                poles.push_back(&AddBox(root, "Pole", at, {1, 1.5f, 0.2f}, false));
            }
        for (int c = 0; c < kCharacters; ++c) {
            engine::GameObject& o = world.CreateObject("Character");
            o.SetPosition({(c % 5) * 3.0f - 6, 0, (c / 5) * 3.0f - 6});
            auto& rb = o.AddComponent<engine::Rigidbody>();
            auto& circle = o.AddComponent<engine::CircleCollider>();
            circle.radius = 0.3f;
            circle.height = 2.0f;
            circle.center = {0, 1, 0};
            characters.push_back(&rb);
        }
        for (int i = 0; i < 50; ++i) Step();  // fixtures made, contacts under way
    }

    engine::GameObject& AddBox(engine::GameObject& root, const char* name, engine::Vector3 at, engine::Vector3 size,
                               bool trigger) {
        engine::GameObject& o = world.CreateObject(name, &root);
        o.SetLocalPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.center = {0, size.y * 0.5f, 0};
        box.isTrigger = trigger;
        return o;
    }

    float Random() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) * (1.0f / 16777216.0f);
    }

    /// Each character picks a new heading now and then, as steering would.
    void Steer() {
        for (engine::Rigidbody* rb : characters)
            if (Random() < 0.05f) {
                const float a = Random() * 6.2831853f;
                rb->SetVelocity({kSpeed * std::cos(a), 0, kSpeed * std::sin(a)});
            }
    }

    void Step() {
        Steer();
        world.Service<engine::PhysicsWorld>().FixedStep(kStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    engine::PhysicsWorld::SetProfiling(true);  // for Box2D's own share below
    Arena arena;
    auto& physics = arena.world.Service<engine::PhysicsWorld>();
    double box2dMs = 0;
    for (auto _ : state) {
        arena.Step();
        box2dMs += physics.box2d().GetProfile().step;  // Box2D's own share of the step
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["box2d_us"] = benchmark::Counter(box2dMs * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same with every character moved by something else before the step, as navigation
// agents do, and the gate poles sinking (static fixtures that follow their objects).
void BM_PhysicsStepAgentsAndSinkingGates(benchmark::State& state) {
    engine::PhysicsWorld::SetProfiling(true);
    Arena arena;
    auto& physics = arena.world.Service<engine::PhysicsWorld>();
    for (engine::Rigidbody* rb : arena.characters) rb->SetVelocity({});
    float depth = 0;
    double box2dMs = 0;
    for (auto _ : state) {
        for (engine::Rigidbody* rb : arena.characters) {
            engine::GameObject& o = rb->gameObject();
            const float a = arena.Random() * 6.2831853f;
            o.SetPosition(o.position() + engine::Vector3{0.05f * std::cos(a), 0, 0.05f * std::sin(a)});
        }
        depth = depth > 2 ? 0 : depth + 0.01f;
        for (engine::GameObject* pole : arena.poles) {
            const engine::Vector3 p = pole->localPosition();
            pole->SetLocalPosition({p.x, -depth, p.z});
        }
        physics.FixedStep(kStep);
        box2dMs += physics.box2d().GetProfile().step;
    }
    state.counters["box2d_us"] = benchmark::Counter(box2dMs * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepAgentsAndSinkingGates)->Unit(benchmark::kMicrosecond);

}  // namespace
