#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "support/HeadlessWorld.h"

namespace navtest {

using engine::Vector3;

/// Top of every floor cell: cells are 0.2 high boxes centred at y = 0.
constexpr float kFloorY = 0.1f;

inline float Planar(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// A headless world with helpers to lay floors of 1 x 1 cells centred on whole coordinates,
/// and to place agents and obstacles on them.
class NavigationTest : public testsupport::HeadlessWorld {
protected:
    engine::NavigationWorld& nav() { return world().Service<engine::NavigationWorld>(); }

    /// Cells (c, r) for c in [c0, c1] and r in [r0, r1], leaving out `holes`.
    void Floor(int c0, int c1, int r0, int r1, const std::set<std::pair<int, int>>& holes = {}) {
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r)
                if (!holes.count({c, r})) Cell(c, r);
    }

    engine::NavMeshSource& Cell(int c, int r) {
        engine::GameObject& o = world().CreateObject("Cell");
        o.SetPosition({static_cast<float>(c), 0, static_cast<float>(r)});
        auto& s = o.AddComponent<engine::NavMeshSource>();
        s.size = {1, 0.2f, 1};
        return s;
    }

    engine::NavMeshAgent& Agent(Vector3 at, float speed = 3.5f) {
        engine::GameObject& o = world().CreateObject("Agent");
        o.SetPosition(at);
        auto& a = o.AddComponent<engine::NavMeshAgent>();
        a.SetSpeed(speed);
        return a;
    }

    /// A box obstacle standing on the floor, `size` wide in x and z and 1 high.
    engine::NavMeshObstacle& Wall(Vector3 at, float sizeX, float sizeZ, bool enabled = true) {
        engine::GameObject& o = world().CreateObject("Obstacle");
        o.SetPosition(at);
        auto& b = o.AddComponent<engine::NavMeshObstacle>();
        b.SetEnabled(false);
        b.size = {sizeX, 1.0f, sizeZ};
        b.center = {0, 0.5f, 0};
        b.SetEnabled(enabled);
        return b;
    }

    bool Walkable(Vector3 p, float within = 0.05f) { return nav().SamplePosition(p, within).has_value(); }

    /// Runs frames until the agent has no path left (arrived) or `seconds` have passed;
    /// returns the seconds taken, or a negative value on time-out.
    float WalkUntilArrived(engine::NavMeshAgent& a, float seconds = 20) {
        for (float t = 0; t < seconds; t += kFrame) {
            Frames(1);
            if (!a.hasPath()) return t + kFrame;
        }
        return -1;
    }
};

}  // namespace navtest
