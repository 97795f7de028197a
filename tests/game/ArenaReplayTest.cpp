#include <gtest/gtest.h>

#include "game/ArenaReport.h"
#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "support/ArenaFixture.h"

namespace {

class ArenaReplay : public testsupport::ArenaFixture {
protected:
    /// A seeded custom match, run for a while after its setup; its report as text.
    std::string Play(unsigned seed) {
        engine::Random::InitState(seed);
        GameManager::Instance().Score = 0;  // as the gameplay screen does when it opens
        MakeEnvironment();
        GridManager& g = MakeGrid();
        g.CustomGame(PlayerType::Runner, 3, 4, 3);
        Seconds(2.0f);
        engine::OrderedJson report = ArenaReport::Layout(g);
        ArenaReport::AddMatch(g, report);
        const std::string text = report.dump();
        world().DestroySceneObjects();
        world().FlushDestroyed();
        return text;
    }
};

TEST_F(ArenaReplay, TheSameSeedReplaysTheSameMatch) {
    const std::string first = Play(42);
    EXPECT_EQ(Play(42), first);
    EXPECT_NE(Play(43), first);
}

}  // namespace
