#pragma once

#include "game/GridManager.h"
#include "support/HeadlessWorld.h"

namespace testsupport {

/// A headless world with a fresh game-wide state and one arena manager made from its template.
class ArenaFixture : public HeadlessWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new arena manager (the previous one is left alone, as a replay does).
    GridManager& MakeGrid();
    /// Lays out a W × H arena for `players` runners with the given seed.
    GridManager& LayOut(int width, int height, int players, unsigned seed);
    /// Adds the surroundings object the match setup looks for.
    engine::GameObject& MakeEnvironment();

    GridManager* grid = nullptr;
};

}  // namespace testsupport
