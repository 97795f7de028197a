// What the arena looks like around its rules: holes that go down, exits that rest on the lawn
// against their gates, and surroundings that keep clear of the arena.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/render_model/Renderer.h"
#include "platform/core/Random.h"
#include "support/ArenaFixture.h"

namespace {

using engine::GameObject;
using engine::Renderer;
using engine::Vector3;

// An axis-aligned box in world space, used to compare what pieces take up on screen rather than
// their colliders.
struct Box {
    Vector3 min, max;
    static Box Of(const Renderer& r) {
        // The size is halved because it spans the whole box: a centre of 1 and a size of 2 give 0
        // to 2.
        const Vector3 c = r.BoundsCenter(), h = r.BoundsSize() * 0.5f;
        return {c - h, c + h};
    }
    // The comparisons are strict, so boxes that merely share a face do not overlap: 0 to 1 and 1
    // to 2 are apart. Two boxes overlap only if their ranges do on all three axes.
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
               o.min.z < max.z;
    }
};

// Walks the object and everything below it, parents first, and keeps only renderers that are
// active in the hierarchy, so parts that are switched off do not count as visible.
void Collect(const GameObject& o, std::vector<const Renderer*>& out) {
    for (const Renderer* r : o.GetComponents<Renderer>())
        if (r->gameObject().activeInHierarchy()) out.push_back(r);
    for (const GameObject* c : o.children()) Collect(*c, out);
}

std::vector<const Renderer*> RenderersOf(const GameObject& o) {
    std::vector<const Renderer*> out;
    Collect(o, out);
    return out;
}

class ArenaLooks : public testsupport::ArenaFixture {
protected:
    void SetUp() override {
        // The environment is made once per test and stays while the rounds replace the grid, which
        // is why the tests destroy only the grid between matches.
        ArenaFixture::SetUp();
        environment = &MakeEnvironment();
    }
    /// The top of the lawn the arena stands on.
    float LawnTop() const {
        // Relies on the lawn being the environment's first child, as the surroundings test does
        // too.
        const GameObject* lawn = environment->GetChild(0);
        return Box::Of(*lawn->GetComponent<Renderer>()).max.y;
    }
    // Looks at the grid's direct children only; tagged parts deeper inside a piece are not found.
    std::vector<GameObject*> Pieces(const char* tag) const {
        std::vector<GameObject*> out;
        for (GameObject* o : grid->gameObject().children())
            if (o->CompareTag(tag)) out.push_back(o);
        return out;
    }
    GridManager& Match(int mapSize, unsigned seed) {
        // Seeding comes before the grid is made and laid out, so the same seed and size give the
        // same arena in each run.
        engine::Random::InitState(seed);
        MakeGrid().CustomGame(PlayerType::Runner, 1, 3, mapSize);
        Seconds(0.75f);
        return *grid;
    }
    GameObject* environment = nullptr;
};

constexpr float kFloorTop = 0.1f;

TEST_F(ArenaLooks, AHoleHasARimOnTheFloorAndADarkBottomBelowIt) {
    int holes = 0;
    // One layout may hold few holes, so seeds are tried until five holes have been seen, or thirty
    // seeds are used up. The count after the loop keeps the test from passing without having
    // looked at enough of them.
    for (unsigned seed = 1; seed <= 30 && holes < 5; ++seed) {
        Match(2, seed);
        for (const GameObject* hole : Pieces("Hole")) {
            SCOPED_TRACE(hole->name());
            ++holes;
            // The starting values lose against the first real renderer: the lowest rim starts at
            // the largest float and the highest bottom below the floor. The counts catch a hole
            // where either part is missing.
            float rimLow = std::numeric_limits<float>::max(), bottomHigh = -1;
            int rims = 0, bottoms = 0;
            for (const Renderer* r : RenderersOf(*hole)) {
                const Box b = Box::Of(*r);
                // The comma joins both updates into one statement, so the count rises only for a
                // matching material.
                if (r->material.name == "HoleRim") rimLow = std::min(rimLow, b.min.y), ++rims;
                if (r->material.name == "HoleBottom") bottomHigh = std::max(bottomHigh, b.max.y), ++bottoms;
            }
            EXPECT_EQ(rims, 4) << "a rim on every side";
            EXPECT_EQ(bottoms, 1);
            EXPECT_GE(rimLow, kFloorTop - 1e-3f) << "the rim lies on the floor";
            EXPECT_LT(bottomHigh, kFloorTop - 0.2f) << "the bottom lies well below it";
            EXPECT_GT(bottomHigh - 0.05f, LawnTop() - 0.05f) << "and above the lawn, which would cover it";
        }
        // Destroying alone leaves the objects waiting for removal. Flushing clears them out before
        // the next match puts its own grid in the same place.
        world().Destroy(&grid->gameObject());
        world().FlushDestroyed();
    }
    EXPECT_GE(holes, 5);
}

TEST_F(ArenaLooks, ExitsRestOnTheLawnAgainstTheirGates) {
    for (int size : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("map size " + std::to_string(size));
        Match(size, 7);
        const auto gates = Pieces("Gate");
        ASSERT_FALSE(gates.empty());
        for (const GameObject* exit : Pieces("Exit")) {
            const Box b = Box::Of(*exit->GetComponent<Renderer>());
            EXPECT_NEAR(b.max.y, kFloorTop, 1e-3f) << "level with the floor it leads out of";
            EXPECT_LE(b.min.y, LawnTop()) << "and down into the lawn, not floating over it";
            // The gate it leads out of is the nearest; the path reaches the wall's face.
            float gap = std::numeric_limits<float>::max();
            for (const GameObject* g : gates) {
                const Vector3 p = g->position();
                // Distance from the gate to the box along one axis, zero when the gate lies within
                // its range. With a box from 2 to 4, a gate at 1.5 gives max(0.5, -2.5, 0) = 0.5.
                const float dx = std::max({b.min.x - p.x, p.x - b.max.x, 0.0f});
                const float dz = std::max({b.min.z - p.z, p.z - b.max.z, 0.0f});
                // The larger of the two axis distances counts, so an exit must be close on both x
                // and z. The limit of 0.21 leaves room for the gate's position being its centre
                // and not its face.
                gap = std::min(gap, std::max(dx, dz));
            }
            EXPECT_LE(gap, 0.21f) << exit->name() << " leaves a gap to its gate";
        }
        world().Destroy(&grid->gameObject());
        world().FlushDestroyed();
    }
}

TEST_F(ArenaLooks, TheSurroundingsKeepClearOfTheArenaAtEverySize) {
    for (int size : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("map size " + std::to_string(size));
        Match(size, 3);
        std::vector<Box> arena;
        // The boxes are copies taken once the match is set up, so each part of the surroundings is
        // compared with the same still arena.
        for (const Renderer* r : RenderersOf(grid->gameObject())) arena.push_back(Box::Of(*r));
        ASSERT_FALSE(arena.empty());
        const GameObject* lawn = environment->GetChild(0);
        for (const Renderer* r : RenderersOf(*lawn)) {
            if (&r->gameObject() == lawn) continue;  // the lawn itself lies under everything
            const Box b = Box::Of(*r);
            for (const Box& a : arena) EXPECT_FALSE(b.Overlaps(a)) << r->gameObject().name() << " stands in the arena";
            // Allows a part to sink up to 0.05 into the lawn.
            EXPECT_GE(b.min.y, LawnTop() - 0.05f) << r->gameObject().name() << " stands on the lawn";
        }
        world().Destroy(&grid->gameObject());
        world().FlushDestroyed();
    }
}

}  // namespace
