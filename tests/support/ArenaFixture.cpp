/*
 * Builds the arena for a test on top of a headless world: the grid manager comes from a template,
 * then gets its size and player count before the grid is created. The game manager is reset on
 * both sides of a test, so the next one does not inherit its state.
 */
#include "support/ArenaFixture.h"

#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"

namespace testsupport {

void ArenaFixture::SetUp() {
    HeadlessWorld::SetUp();
    GameManager::ResetForTests();
    SaveData::CreateInstance();
}

void ArenaFixture::TearDown() {
    HeadlessWorld::TearDown();
    GameManager::ResetForTests();
}

GridManager& ArenaFixture::MakeGrid() {
    const engine::Template* t = engine::Resources::LoadTemplate("Game/GridManager");
    EXPECT_NE(t, nullptr);
    grid = t ? world().Instantiate(*t).GetComponent<GridManager>() : nullptr;
    return *grid;
}

GridManager& ArenaFixture::LayOut(int width, int height, int players, unsigned seed) {
    // Seeding comes before the template is instantiated, so random draws from there through
    // CreateGrid repeat for the same seed.
    engine::Random::InitState(seed);
    GridManager& g = MakeGrid();
    g.gridSize = {static_cast<float>(width), static_cast<float>(height)};
    g.PlayerCount = players;
    g.CreateGrid();
    return g;
}

engine::GameObject& ArenaFixture::MakeEnvironment() {
    const engine::Template* t = engine::Resources::LoadTemplate("Game/Environment");
    EXPECT_NE(t, nullptr);
    return world().Instantiate(*t);
}

}  // namespace testsupport
