/*
 * Places runners, Neighbors and plain markers in a generated arena and finds spots where a test
 * can put them. Arena comes first: the helpers that search for positions or unlock tiles read the
 * grid it creates, along with its safe zones, tiles and child pieces. Characters are instantiated
 * from templates, under the grid when there is one, and tests then advance them with fixed steps.
 */
#include "support/CharacterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/characters/AIComponent.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/resources/Resources.h"

namespace testsupport {

GridManager& CharacterFixture::Arena(PlayerType side, int size, int players, unsigned seed) {
    GridManager& g = LayOut(size, size, players, seed);
    g.playerType = side;
    g.SelectDifficulty(2);
    // Derives the open height from the first pole: with its local y at 1.5 and gateB.y at 0.3 the
    // result is 1.18. A layout without poles leaves doorOpenPos as it was.
    if (!g.poles.empty()) g.doorOpenPos = g.poles[0]->localPosition().y - (g.gateB.y + 0.02f);
    return g;
}

engine::GameObject& CharacterFixture::Spawn(const std::string& path, engine::Vector3 at) {
    const engine::Template* t = engine::Resources::LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return world().Instantiate(*t, at, engine::Quaternion::Identity(), grid ? &grid->gameObject() : nullptr);
}

AIComponent& CharacterFixture::Runner(engine::Vector3 at) {
    engine::GameObject& o = Spawn("AIRunners/RunnerA", at);
    auto* agent = o.GetComponent<engine::NavMeshAgent>();
    agent->SetEnabled(true);
    // Speed and acceleration are read from the grid at this moment, so later changes to the grid's
    // values are not applied here; the literals serve a runner placed without an arena.
    agent->SetSpeed(grid ? grid->speed : 2.12f);
    agent->SetAcceleration(grid ? grid->accel : 11.0f);
    // A runner placed by hand has to be added to the grid's count here, since this path does not
    // go through the spawner.
    if (grid) grid->PlayerLeft += 1;
    return *o.GetComponent<AIComponent>();
}

EnemyAI& CharacterFixture::Neighbor(engine::Vector3 at, int difficulty) {
    engine::GameObject& o = Spawn("AINeighbor/NeighborA", at);
    o.GetComponent<engine::NavMeshAgent>()->SetEnabled(true);
    auto* ai = o.GetComponent<EnemyAI>();
    ai->SetDifficulty(difficulty);
    return *ai;
}

PlayerControls& CharacterFixture::PlayerRunner(engine::Vector3 at) {
    return *Spawn("PlayerRunners/RunnerA", at).GetComponent<PlayerControls>();
}

PlayerControls& CharacterFixture::PlayerNeighbor(engine::Vector3 at) {
    engine::GameObject& o = Spawn("PlayerNeighbor/NeighborA", at);
    // The agent is switched off, unlike for the computer Neighbor, so that navigation does not
    // steer a character meant for PlayerControls.
    o.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    return *o.GetComponent<PlayerControls>();
}

engine::GameObject& CharacterFixture::Marker(engine::Vector3 at, const std::string& tag) {
    engine::GameObject& o = world().CreateObject("Marker");
    o.SetTag(tag);
    o.SetPosition(at);
    return o;
}

void CharacterFixture::Step(int steps) {
    for (int i = 0; i < steps; ++i) world().Frame(kStep);
}

engine::Vector3 CharacterFixture::OnFloor(const engine::GameObject& piece) const {
    const engine::Vector3 p = piece.position();
    return {p.x, kFloor, p.z};
}

int CharacterFixture::InnerSafezone() const {
    // Columns run from −⌊W/2⌋ to ⌈W/2⌉ − 1, rows from −(⌈H/2⌉ − 1) to ⌊H/2⌋; keep two cells off the walls.
    const int W = static_cast<int>(grid->gridSize.x), H = static_cast<int>(grid->gridSize.y);
    // Integer division makes the bounds uneven for even sizes: a 10 × 10 arena gives x from −3 to
    // 2 and z from −2 to 3.
    const int west = -(W / 2) + 2, east = (W + 1) / 2 - 1 - 2, north = H / 2 - 2, south = -((H + 1) / 2 - 1) + 2;
    int best = -1;
    float bestDistance = 1e9f;
    for (std::size_t i = 0; i < grid->safezones.size(); ++i) {
        const engine::Vector3 p = grid->safezones[i]->position();
        const bool inner = p.x >= west && p.x <= east && p.z >= south && p.z <= north;
        // The added 100 makes an outer zone lose to an inner one while distances stay below 100:
        // an inner zone at 4 beats an outer one at 1, which scores 101. With no inner zone, the
        // nearest outer one is still returned.
        const float d = std::hypot(p.x, p.z) + (inner ? 0.0f : 100.0f);  // inner zones first
        if (d < bestDistance) best = static_cast<int>(i), bestDistance = d;
    }
    EXPECT_GE(best, 0) << "the layout has a safe zone";
    return std::max(best, 0);
}

float CharacterFixture::OpenRow() const {
    const auto tileAt = [&](int x, int z) {
        for (const TileBehavior* t : grid->Tiles) {
            const engine::Vector3 p = t->gameObject().position();
            // Exact float comparison works only for tiles standing on whole coordinates; a tile
            // that is slightly off counts as missing.
            if (p.x == static_cast<float>(x) && p.z == static_cast<float>(z)) return true;
        }
        return false;
    };
    const auto holeNear = [&](int x, int z) {
        for (const engine::GameObject* child : grid->gameObject().children())
            if (child->CompareTag("Hole") && std::abs(child->position().x - static_cast<float>(x)) <= 1.5f &&
                std::abs(child->position().z - static_cast<float>(z)) <= 1.5f)
                return true;
        return false;
    };
    // Rows are tried from −2 upwards and the first open one wins, so the same layout gives the
    // same row. A single missing tile or nearby hole rules a row out.
    for (int r = -2; r <= 2; ++r) {
        bool open = true;
        for (int x = -2; x <= 2 && open; ++x) open = tileAt(x, r) && !holeNear(x, r);
        if (open) return static_cast<float>(r);
    }
    ADD_FAILURE() << "no open row";
    return 0;
}

void CharacterFixture::UnlockAllBut(std::initializer_list<int> keep) {
    for (std::size_t i = 0; i < grid->Tiles.size(); ++i) {
        if (std::find(keep.begin(), keep.end(), static_cast<int>(i)) != keep.end()) continue;
        if (!grid->Tiles[i]->IsUnlocked()) {
            grid->Tiles[i]->SetIsUnlocked(true);
            // Lowered only for tiles that were still locked, so calling this again does not count
            // a tile twice.
            grid->LevelTiles -= 1;
        }
    }
}

engine::GameObject& CharacterFixture::Tagged(const std::string& tag) {
    for (engine::GameObject* child : grid->gameObject().children())
        if (child->CompareTag(tag)) return *child;
    ADD_FAILURE() << "no " << tag;
    return grid->gameObject();
}

engine::Collider& CharacterFixture::ColliderOf(engine::GameObject& o) { return *o.GetComponent<engine::Collider>(); }

}  // namespace testsupport
