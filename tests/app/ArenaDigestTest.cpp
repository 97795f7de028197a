// Seeded arenas replay byte for byte in every process: the printed arena of `tilechase arena` is
// pinned by its digest, checked in two child processes and in this one.
#include <gtest/gtest.h>

#include <string>

#include "framework/SaveData.h"
#include "game/ArenaReport.h"
#include "game/GameManager.h"
#include "platform/digest/Sha256.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiPointer.h"
#include "support/ArenaFixture.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace {

struct Pinned {
    const char* args;    ///< `tilechase arena` arguments, the seed included
    const char* digest;  ///< SHA-256 of what it prints
};

// A change to the layout, the match setup, spawning or the first frames of a match changes
// these: check the new output by eye (tilechase arena ...), then pin the new digest.
const Pinned kPinned[] = {
    {"--grid 13x11 --player-count 5 --seed 2024", "689020bf515b89f2201d80e9c13c54586fdbc63185dcf694de6f5870b1ea0274"},
    {"--custom --side runner --difficulty 3 --runners 6 --map-size 4 --seed 2024",
     "182a0c7bdc22573b284787cdc84ee72322ea14c8fc941df88f5b9f9ba5f3a400"},
    {"--arcade --level 20 --sublevel 2 --seed 77", "8fcd87868b3d47174d4f1587ac29c80a4f7c74d6a1422d87c00460e14cfef5cc"},
};

TEST(ArenaDigest, TwoProcessesPrintThePinnedArena) {
    testsupport::TempFolder temp{"digest"};
    for (const Pinned& p : kPinned) {
        SCOPED_TRACE(p.args);
        const std::string args = std::string("arena ") + p.args + " --data-dir " + (temp / "data").string();
        const testsupport::Outcome first = testsupport::RunTilechase(args, temp);
        const testsupport::Outcome second = testsupport::RunTilechase(args, temp);
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(first.out, second.out);
        EXPECT_EQ(engine::Sha256Hex(first.out), p.digest);
    }
}

/// The custom match of the second pinned run, played in this process the way the arena command
/// plays it, but with the window's services asked for first.
class ArenaDigestInProcess : public testsupport::ArenaFixture {};

TEST_F(ArenaDigestInProcess, AWorldWhoseServicesWereMadeInAnotherOrderPrintsTheSameArena) {
    world().Service<engine::UiPointer>();  // as the window does before the first frame
    engine::Random::InitState(2024);
    MakeEnvironment();
    world().Instantiate(*engine::Resources::LoadTemplate("Game/MainCamera"));
    GridManager& g = MakeGrid();
    g.CustomGame(PlayerType::Runner, 3, 6, 4);
    world().RunSeconds(0.75f);
    engine::OrderedJson out = ArenaReport::Layout(g);
    ArenaReport::AddMatch(g, out);
    EXPECT_EQ(engine::Sha256Hex(out.dump(2) + "\n"), kPinned[1].digest);
}

}  // namespace
