/*
 * Puts computer runners on a laid-out floor and steps the world by hand to see how an AIComponent
 * changes between running for tiles, hiding in a safe zone and escaping through the gates. The
 * usual order is to build the arena, place the runners, take one step so that they start, set
 * grid->GameStart and step on. Runners affect each other through the shared grid: its tiles, its
 * zones and its gate flag. Tests therefore read results there as well as on the runner. Tests that
 * loop over several arenas destroy the grid after each round and step once before building the
 * next.
 */
#include "game/characters/AIComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "game/characters/PlaneDistance.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "support/CharacterFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::ComponentCalls;
using engine::GameObject;
using engine::Vector3;

// Builds the situations the tests start from. The Neighbor is a plain marker with no behaviour of
// its own here, so a test sets its distance exactly by moving it. `grid` is the arena made last.
class RunnerAI : public testsupport::CharacterFixture {
protected:
    /// A runner standing on the inner safe zone, started, the match running.
    /// A runner standing on the inner zone, the match running; with `neighbor`, a Neighbor
    /// stand-in 3 units off (within its fear distance) is made its Enemy.
    AIComponent& RunnerOnZone(int& zone, GameObject** neighbor = nullptr) {
        // The zone's index goes back to the caller through `zone`, since the tests compare it with
        // occupiedZone().
        zone = InnerSafezone();
        AIComponent& r = Runner(OnFloor(*grid->safezones[zone]));
        Step();
        // The first step starts the runner, and its agent's start can shift it, so it is put back
        // on the zone before the match runs. The marker below is then placed from this final
        // position.
        r.gameObject().SetPosition(OnFloor(*grid->safezones[zone]));
        grid->GameStart = true;
        if (neighbor) {
            *neighbor = &Marker(r.gameObject().position() + Vector3{3, 0, 0}, "Neighbor");
            r.SetEnemy(*neighbor);
        }
        return r;
    }
    /// Runners on tiles `a` and `b`, both fleeing a Neighbor stand-in 4 units beyond `zone`, one
    /// step after the match started.
    std::pair<AIComponent&, AIComponent&> FleeingTowards(Vector3 zone, int a, int b) {
        // Created before the other runner, so it also comes first in the step's order.
        // ArrivingInTheStepAnotherTakesTheZoneItDoesNotSettleThere depends on that.
        AIComponent& first = Runner(OnFloor(grid->Tiles[a]->gameObject()));
        AIComponent& second = Runner(OnFloor(grid->Tiles[b]->gameObject()));
        GameObject& neighbor = Marker(zone + Vector3{0, 0, 4}, "Neighbor");
        first.SetEnemy(&neighbor);
        second.SetEnemy(&neighbor);
        // The step before GameStart starts both runners and the one after it lets them choose
        // where to flee, so safezoneId is already set when the pair is returned.
        Step();
        grid->GameStart = true;
        Step();
        return {first, second};
    }
    /// The tile nearest `p` other than those in `not`.
    int TileNear(Vector3 p, const std::set<int>& skip = {}) const {
        // Stays -1 if every tile is skipped or there are none. The strict comparison below keeps
        // the lower index when two tiles are equally near, so the same layout gives the same
        // answer each time.
        int best = -1;
        float d = 1e9f;
        for (std::size_t i = 0; i < grid->Tiles.size(); ++i) {
            if (skip.count(static_cast<int>(i))) continue;
            const float di = PlaneDistance(grid->Tiles[i]->gameObject().position(), p);
            if (di < d) best = static_cast<int>(i), d = di;
        }
        return best;
    }
    /// A box obstacle over the ground around `at`, `size` wide.
    void Block(Vector3 at, float size) {
        GameObject& o = world().CreateObject("Block");
        o.SetPosition({at.x, 0, at.z});
        auto& b = o.AddComponent<engine::NavMeshObstacle>();
        // Off while the box is set, so that the obstacle comes on with its final shape and not
        // with its default one. Centred at 0.5 and 1 high, the box stands on the ground and
        // reaches up to 1.
        b.SetEnabled(false);
        b.size = {size, 1.0f, size};
        b.center = {0, 0.5f, 0};
        b.SetEnabled(true);
    }
};

// 6.0 and 6.01 lie on either side of the fear distance, and the limit itself still counts as near.
// The same two distances are tried in the open and in a zone, because a hidden runner also has its
// agent and its zone to give back.
TEST_F(RunnerAI, FleesWithinSixUnitsOfTheNeighborAndLeavesItsZoneBeyond) {
    struct Case {
        const char* name;
        bool hiddenFirst;
        float distance;
        States state;
        bool agentEnabled, zoneFree;
    };
    const Case cases[] = {
        {"out in the open, the Neighbor at 6.0: flees", false, 6.0f, States::goSafePoint, true, false},
        {"out in the open, the Neighbor at 6.01: runs on", false, 6.01f, States::run, true, true},
        {"hidden, the Neighbor at 6.0: stays", true, 6.0f, States::goSafePoint, false, false},
        {"hidden, the Neighbor at 6.01: leaves and frees the zone", true, 6.01f, States::run, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena();
        int zone = -1;
        GameObject* neighbor = nullptr;
        AIComponent& r = RunnerOnZone(zone, &neighbor);
        const Vector3 at = r.gameObject().position();
        // RunnerOnZone puts the Neighbor 3 units away, so this step makes the runner settle: it
        // takes the zone and switches its agent off. Without the step the runner would still count
        // as out in the open.
        if (c.hiddenFirst) {
            Step();
            ASSERT_EQ(r.occupiedZone(), zone) << "settled in the zone it stands on";
            ASSERT_FALSE(r.agent->enabled());
        }
        neighbor->SetPosition({at.x + c.distance, at.y, at.z});
        // `at` was read before the settling step. This makes sure that the runner has not moved
        // since, as a drift of a hundredth would blur the difference between 6.0 and 6.01.
        ASSERT_NEAR(PlaneDistance(neighbor->position(), r.gameObject().position()), c.distance, 1e-5f);
        Step();
        EXPECT_EQ(r.currentState, c.state);
        if (c.hiddenFirst) {
            EXPECT_EQ(r.agent->enabled(), c.agentEnabled);
            EXPECT_EQ(grid->safezoneBeh[zone]->IsFree(), c.zoneFree);
        }
        world().Destroy(&grid->gameObject());
        world().Destroy(neighbor);
        Step();
    }
}

TEST_F(RunnerAI, TwoRunnersRacingForOneZoneNeverShareIt) {
    Arena(PlayerType::Runner, 12, 4, 11);
    const int zone = InnerSafezone();
    const Vector3 z = OnFloor(*grid->safezones[zone]);
    const int nearTile = TileNear(z);
    // Starts about 1.5 units farther back, on the side away from the Neighbor, so that the first
    // runner arrives while this one is still on its way.
    const int farTile = TileNear(z + Vector3{0, 0, -1.5f}, {nearTile});
    auto [first, second] = FleeingTowards(z, nearTile, farTile);
    ASSERT_EQ(first.safezoneId, zone);
    ASSERT_EQ(second.safezoneId, zone) << "both head for the nearest free zone";

    bool shared = false;
    // Once set, `shared` stays set, so sharing in a single step is enough to fail the test. A
    // runner in no zone reports -1, and the check for >= 0 keeps two such runners from counting as
    // sharing.
    const auto neverShared = [&] {
        shared = shared || (first.occupiedZone() >= 0 && first.occupiedZone() == second.occupiedZone());
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            // Called inside the condition because StepUntil evaluates it as it steps, which also
            // covers the moments between the two events waited for.
            neverShared();
            return first.occupiedZone() == zone;
        },
        10))
        << "the first to arrive takes it";
    EXPECT_TRUE(StepUntil(
        [&] {
            neverShared();
            return second.safezoneId != zone;
        },
        1))
        << "the other, still on its way, notices and chooses the next free zone";
    EXPECT_TRUE(grid->safezoneBeh[second.safezoneId]->IsFree() || second.occupiedZone() == second.safezoneId);
    // The condition is never met on purpose: the steps run to their limit, so sharing would also
    // be seen after the second runner has gone to its new zone.
    StepUntil(
        [&] {
            neverShared();
            return false;
        },
        5);
    EXPECT_FALSE(shared);
    EXPECT_EQ(first.occupiedZone(), zone);
}

TEST_F(RunnerAI, ArrivingInTheStepAnotherTakesTheZoneItDoesNotSettleThere) {
    Arena(PlayerType::Runner, 12, 4, 11);
    const int zone = InnerSafezone();
    const Vector3 z = OnFloor(*grid->safezones[zone]);
    const int a = TileNear(z);
    const int b = TileNear(z, {a});
    auto [first, second] = FleeingTowards(z, a, b);
    ASSERT_EQ(first.safezoneId, zone);
    ASSERT_EQ(second.safezoneId, zone);
    // Both reach it in the same step; the first in the step's order takes it.
    first.gameObject().SetPosition(z);
    // The small offset keeps the two runners from standing on exactly the same point, while both
    // have arrived at the zone.
    second.gameObject().SetPosition(z + Vector3{0.05f, 0, 0});
    Step();
    EXPECT_EQ(first.occupiedZone(), zone);
    EXPECT_NE(second.occupiedZone(), zone);
    EXPECT_TRUE(second.agent->enabled()) << "still out, looking for another zone";
}

TEST_F(RunnerAI, TheLastTileStartsTheEscapeAndOpensTheGateOnce) {
    testsupport::LogCapture log;
    Arena(PlayerType::Neighbor);
    const int last = 5;
    // With tile 5 the only locked one, the next unlocking is the last. The runners start on tiles
    // 10 and 20, away from it, so the test itself decides when it is unlocked and by whom.
    UnlockAllBut({last});
    ASSERT_EQ(grid->LevelTiles, 1);
    AIComponent& unlocker = Runner(OnFloor(grid->Tiles[10]->gameObject()));
    AIComponent& other = Runner(OnFloor(grid->Tiles[20]->gameObject()));
    Step();
    grid->GameStart = true;

    // Calling the trigger directly makes everything down to the count of log lines the result of
    // this one call, before `other` has taken a step with the match running.
    ComponentCalls::TriggerEnter(unlocker, ColliderOf(grid->Tiles[last]->gameObject()));
    EXPECT_EQ(grid->LevelTiles, 0);
    EXPECT_TRUE(grid->Tiles[last]->IsUnlocked());
    EXPECT_EQ(unlocker.currentState, States::escape);
    EXPECT_TRUE(grid->OpenGate);
    for (GameObject* door : grid->Door) EXPECT_FALSE(door->GetComponent<engine::NavMeshObstacle>()->enabled());
    int escapes = 0;
    for (const auto& l : log.lines) escapes += l.text == "Escappee start";
    EXPECT_EQ(escapes, 1);

    // The same touch again must not take the counter below zero.
    ComponentCalls::TriggerEnter(unlocker, ColliderOf(grid->Tiles[last]->gameObject()));
    EXPECT_EQ(grid->LevelTiles, 0) << "an unlocked tile counts once";

    int openings = 0;
    // Only a change from shut to open is counted. Starting from true leaves out the opening that
    // is already under way.
    bool wasOpen = true;
    Step();
    EXPECT_EQ(other.currentState, States::escape) << "the others set off in their next step";
    StepUntil(
        [&] {
            openings += grid->OpenGate && !wasOpen;
            wasOpen = grid->OpenGate;
            return !grid->OpenGate;
        },
        10);
    EXPECT_EQ(openings, 0) << "nobody opens it a second time while it sinks";
    EXPECT_FALSE(grid->OpenGate) << "the opening stops by itself";
    EXPECT_LE(grid->poles[0]->localPosition().y, -1.002f);
}

TEST_F(RunnerAI, EscapesThroughTheSunkGateAndLosesTheMatchForANeighborPlayer) {
    testsupport::LogCapture log;
    Arena(PlayerType::Neighbor);
    // An empty list leaves no tile locked, so the runner has nothing to unlock and heads for the
    // gates once the match runs.
    UnlockAllBut({});
    AIComponent& r = Runner(OnFloor(grid->Tiles[grid->Tiles.size() / 2]->gameObject()));
    Step();
    grid->GameStart = true;
    // The arena is centred on the origin, so half its side is the distance to its edge. In one of
    // 10 cells, a runner past 5 - 0.3 = 4.7 on either axis counts as being in the gateway.
    const float half = grid->gridSize.x / 2;
    float poleWhenOut = 0;
    const bool out = StepUntil(
        [&] {
            const Vector3 p = r.gameObject().position();
            // Read again at each check, so after the wait it holds the pole's height at the moment
            // the runner passed.
            poleWhenOut = grid->poles[0]->localPosition().y;
            return std::abs(p.x) > half - 0.3f || std::abs(p.z) > half - 0.3f || !grid->GameStart;
        },
        40);
    ASSERT_TRUE(out);
    EXPECT_EQ(r.currentState, States::escape);
    EXPECT_LT(poleWhenOut, -0.9f) << "it passed once the poles had sunk below its feet";
    StepUntil([&] { return !grid->GameStart; }, 5);
    EXPECT_FALSE(grid->GameStart) << "the exit ended the match";
    EXPECT_TRUE(log.Contains("Player Escaped. Game Over"));
}

TEST_F(RunnerAI, ReachesAnEscapePointAuthoredAboveTheFloor) {
    Arena(PlayerType::Runner);
    UnlockAllBut({});
    AIComponent& r = Runner(OnFloor(grid->Tiles[grid->Tiles.size() / 2]->gameObject()));
    Step();
    grid->GameStart = true;
    ASSERT_TRUE(StepUntil([&] { return r.escaped; }, 40)) << "escape points lie at y 0.2, the runner at 0.1";
    // The runner keeps to its floor height while its target keeps the height it was authored with,
    // so the two stay 0.1 apart even on arrival. If that difference counted towards the distance,
    // a close enough check would never be met.
    EXPECT_NEAR(r.gameObject().position().y, kFloor, 1e-3f);
    EXPECT_NEAR(r.currentPosition.y, 0.2f, 1e-4f);
    EXPECT_TRUE(grid->GameStart) << "a computer runner escaping decides nothing when the player is a runner";
}

TEST_F(RunnerAI, ExitTriggerLosesOnlyWhenThePlayerIsTheNeighbor) {
    for (PlayerType side : {PlayerType::Neighbor, PlayerType::Runner}) {
        SCOPED_TRACE(side == PlayerType::Neighbor ? "player Neighbor" : "player runner");
        Arena(side);
        AIComponent& r = Runner(OnFloor(grid->Tiles[0]->gameObject()));
        Step();
        grid->GameStart = true;
        GameObject* exit = nullptr;
        // The exits are children of the grid and are told apart by their tag. If there are
        // several, the last one is used.
        for (GameObject* child : grid->gameObject().children())
            if (child->CompareTag("Exit")) exit = child;
        ASSERT_NE(exit, nullptr);
        ComponentCalls::TriggerEnter(r, ColliderOf(*exit));
        // The match goes on exactly when the player is a runner too: a computer runner reaching
        // the exit is a defeat only for the Neighbor.
        EXPECT_EQ(grid->GameStart, side == PlayerType::Runner);
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(RunnerAI, TileChoicesScanInADrawnOrderNeverTheSameTwiceAndNeverOrderZeroFirst) {
    Arena();
    AIComponent& r = Runner(OnFloor(grid->Tiles[5]->gameObject()));  // unlocks tile 5, out of the way
    Step();
    const int n = static_cast<int>(grid->Tiles.size());
    // With 64 tiles h is 32, so the orders 0 to 3 begin at the tiles 0, 63, 33 and 32.
    const int h = n / 2;
    // Order 0 scans from the first tile, 1 from the last, 2 from h + 1, 3 from h.
    const int firstOf[] = {0, n - 1, h + 1, h};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Random::InitState(seed);
        // SetPoint keeps the order it drew in `flip` and draws a different one next time. Starting
        // from 0 therefore rules out order 0 for the first choice, which the check below confirms
        // for each seed.
        r.flip = 0;
        r.SetPoint();
        EXPECT_NE(r.flip, 0);
        EXPECT_EQ(r.currentTile.get(), grid->Tiles[firstOf[r.flip]]);
        EXPECT_FLOAT_EQ(r.currentPosition.y, grid->tileB.y * 0.5f);
        const int before = r.flip;
        r.SetPoint();
        EXPECT_NE(r.flip, before);
    }
    // Unlocked tiles are passed over.
    r.flip = 2;
    engine::Random::InitState(3);
    // With the starting tiles of orders 1, 2 and 3 unlocked, each moves on by one in its own
    // direction. With 64 tiles that is 63 to 62, 33 to 34 and 32 to 31, while order 0 still begins
    // at tile 0, which stays locked.
    grid->Tiles[n - 1]->SetIsUnlocked(true);
    grid->Tiles[h]->SetIsUnlocked(true);
    grid->Tiles[h + 1]->SetIsUnlocked(true);
    for (int i = 0; i < 8; ++i) {
        r.SetPoint();
        // Indexed by the order just drawn, so the check holds whichever one SetPoint picked.
        const int expected[] = {0, n - 2, h + 2, h - 1};
        EXPECT_EQ(r.currentTile.get(), grid->Tiles[expected[r.flip]]);
    }
}

TEST_F(RunnerAI, WalksFromTileToTileWhateverItsStoppingDistance) {
    for (float stop : {0.0f, 0.03f, 0.1f, 0.4f}) {
        SCOPED_TRACE("stopping distance " + std::to_string(stop));
        Arena();
        AIComponent& r = Runner(OnFloor(grid->Tiles[grid->Tiles.size() / 2]->gameObject()));
        // The agent may halt this far short of its target. A runner that waited for a fixed
        // smaller distance would stand still for ever at 0.4, so eight tiles unlocked in a row
        // show that its arrival check allows for the setting.
        r.gameObject().GetComponent<engine::NavMeshAgent>()->SetStoppingDistance(stop);
        Step();
        grid->GameStart = true;
        const int before = grid->LevelTiles;
        StepUntil([&] { return before - grid->LevelTiles >= 8; }, 20);
        EXPECT_GE(before - grid->LevelTiles, 8) << "it never waits on a distance its agent cannot reach";
        world().Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(RunnerAI, PassesOverATileItCannotReachAndEscapesWhenOnlySuchTilesAreLeft) {
    struct Case {
        const char* name;
        bool ring;
    };
    for (const Case c : {Case{"the tile under an obstacle", false}, Case{"the tile ringed by obstacles", true}}) {
        SCOPED_TRACE(c.name);
        Arena(PlayerType::Runner, 12, 3, 5);
        const int start = TileNear({-3, 0, -3});
        const int blocked = TileNear({3, 0, 3});
        const int open = TileNear({-1, 0, 3});
        // Two tiles stay locked, one that cannot be reached and one that can. The runner has to
        // pass over the first without stopping at it, and may give it up only when nothing else is
        // left.
        UnlockAllBut({blocked, open});
        const Vector3 b = grid->Tiles[blocked]->gameObject().position();
        if (c.ring) {
            // Eight blocks, each one cell wide, go round the tile and leave the tile itself
            // uncovered, so there is floor at the target but no way to it. In the other case a
            // single block 1.2 wide covers the whole cell and 0.1 beyond it on each side.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz)
                    if (dx || dz) Block(b + Vector3{static_cast<float>(dx), 0, static_cast<float>(dz)}, 1.0f);
        } else {
            Block(b, 1.2f);
        }
        AIComponent& r = Runner(OnFloor(grid->Tiles[start]->gameObject()));
        Step();
        grid->GameStart = true;
        EXPECT_TRUE(StepUntil([&] { return grid->Tiles[open]->IsUnlocked(); }, 30)) << "it went on to the other tile";
        EXPECT_TRUE(StepUntil([&] { return r.currentState == States::escape; }, 40))
            << "with only an unreachable tile left it gives up on it and escapes";
        EXPECT_TRUE(grid->Tiles[blocked]->IsUnlocked()) << "the given-up tile counts as unlocked";
        EXPECT_EQ(grid->LevelTiles, 0);
        world().Destroy(&grid->gameObject());
        // The blocks are removed separately from the grid, because any left over would cut holes
        // into the next case's floor. They are found by name among the untagged objects.
        for (GameObject* o : world().FindGameObjectsWithTag("Untagged"))
            if (o->name() == "Block") world().Destroy(o);
        Step();
    }
}

TEST_F(RunnerAI, GivesUpOnlyATileNoRunnerCanReachAndKeepsTheGatesShutWhileOneCan) {
    // One locked tile is left and this runner's way to it is blocked. Ringed by obstacles,
    // nobody reaches the tile: given up (it counts as unlocked), and the runner escapes. With the runner itself boxed
    // in, the tile is still walkable for another runner: the gates stay shut, and once the box
    // is taken away the runner unlocks the tile.
    enum class Other { None, ComputerRunner, PlayerRunner };
    struct Case {
        const char* name;
        bool ringTile;  // else the runner is boxed in
        Other other;
        bool givesUp;
    };
    const Case cases[] = {
        {"tile ringed, nobody reaches it", true, Other::None, true},
        {"tile ringed, not even the player's runner reaches it", true, Other::PlayerRunner, true},
        {"runner boxed in, another computer runner reaches the tile", false, Other::ComputerRunner, false},
        {"runner boxed in, the player's runner reaches the tile", false, Other::PlayerRunner, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena(PlayerType::Runner, 12, 3, 5);
        const int start = TileNear({-3, 0, -3});
        const int locked = TileNear({3, 0, 3});
        // The locked tile is skipped in the search so that the other runner does not start on the
        // very tile in question.
        const int otherAt = TileNear({0, 0, 3}, {locked});
        UnlockAllBut({locked});
        // A ring of blocks `r` cells out: at 1 it leaves no way onto the cell, at 2 a small room.
        const auto ring = [&](Vector3 centre, int r) {
            // Keeping only the cells whose larger offset equals `r` gives the outline of a square:
            // 8 blocks for 1, around a single cell, and 16 for 2, around a room of 3 x 3 cells.
            for (int dx = -r; dx <= r; ++dx)
                for (int dz = -r; dz <= r; ++dz)
                    if (std::max(std::abs(dx), std::abs(dz)) == r)
                        Block(centre + Vector3{static_cast<float>(dx), 0, static_cast<float>(dz)}, 1.0f);
        };
        ring(grid->Tiles[c.ringTile ? locked : start]->gameObject().position(), c.ringTile ? 1 : 2);
        AIComponent& r = Runner(OnFloor(grid->Tiles[start]->gameObject()));
        const Vector3 otherPosition = OnFloor(grid->Tiles[otherAt]->gameObject());
        // Were it to walk, it would unlock the tile itself and leave nothing for `r` to give up or
        // keep. Its place on the mesh is all that matters here.
        if (c.other == Other::ComputerRunner) Runner(otherPosition).SetEnabled(false);  // it stands still
        if (c.other == Other::PlayerRunner) PlayerRunner(otherPosition);
        Step();
        grid->GameStart = true;
        // Where no escape is expected, the wait runs to its limit, which shows that the runner
        // goes on holding back and has not merely been slow to decide.
        const bool escaped = StepUntil([&] { return r.currentState == States::escape; }, 25);
        EXPECT_EQ(escaped, c.givesUp);
        EXPECT_EQ(grid->OpenGate, c.givesUp) << "the gates open only once nobody can reach the last tile";
        EXPECT_EQ(grid->Tiles[locked]->IsUnlocked(), c.givesUp) << "a given-up tile counts as unlocked";
        EXPECT_EQ(grid->LevelTiles, c.givesUp ? 0 : 1) << "the gates never open with a tile left";
        if (!c.givesUp) {
            // Taking the box away is the only change made here, so the tile being unlocked
            // afterwards shows that the runner had kept it as a goal.
            for (GameObject* o : world().FindGameObjectsWithTag("Untagged"))
                if (o->name() == "Block") world().Destroy(o);
            EXPECT_TRUE(StepUntil([&] { return grid->Tiles[locked]->IsUnlocked(); }, 25))
                << "the way open again, it goes for the tile it never gave up";
            EXPECT_TRUE(StepUntil([&] { return r.currentState == States::escape; }, 2));
        }
        world().Destroy(&grid->gameObject());
        for (GameObject* o : world().FindGameObjectsWithTag("Untagged"))
            if (o->name() == "Block") world().Destroy(o);
        Step();
    }
}

TEST_F(RunnerAI, SettledInAZoneWhenTheFloorIsDoneItStillLeavesForTheExit) {
    Arena();
    UnlockAllBut({});
    int zone = -1;
    GameObject* neighbor = nullptr;
    AIComponent& r = RunnerOnZone(zone, &neighbor);
    Step();
    ASSERT_EQ(r.occupiedZone(), zone);
    ASSERT_EQ(r.currentState, States::run) << "settled with no tile left: back to run, agent off";
    ASSERT_FALSE(r.agent->enabled());
    // 100 units is far beyond the fear distance. The single step after it has to switch the agent
    // on, free the zone and begin the escape: a runner left in `run` with its agent off would stay
    // in its zone for good.
    neighbor->SetPosition({100, 0, 100});
    Step();
    EXPECT_TRUE(r.agent->enabled());
    EXPECT_TRUE(grid->safezoneBeh[zone]->IsFree());
    EXPECT_EQ(r.currentState, States::escape);
    EXPECT_TRUE(StepUntil([&] { return r.escaped; }, 40));
}

TEST_F(RunnerAI, LeavingFreesOnlyTheZoneItOccupied) {
    Arena(PlayerType::Runner, 12, 4, 11);
    const int zone = InnerSafezone();
    // Two units short of the zone, so that after one step the runner is heading there and has not
    // arrived.
    const int tile = TileNear(OnFloor(*grid->safezones[zone]) + Vector3{0, 0, -2});
    AIComponent& r = Runner(OnFloor(grid->Tiles[tile]->gameObject()));
    GameObject& neighbor = Marker(r.gameObject().position() + Vector3{0, 0, -3}, "Neighbor");
    r.SetEnemy(&neighbor);
    Step();
    grid->GameStart = true;
    Step();
    ASSERT_EQ(r.currentState, States::goSafePoint);
    ASSERT_GE(r.safezoneId, 0);
    // safezoneId is the zone a runner is making for, occupiedZone() the one it holds. Only a held
    // zone may be freed on leaving, or a runner that changes its mind would open a zone in which
    // someone else is hiding.
    const int chosen = r.safezoneId;
    grid->safezoneBeh[chosen]->IsFreeFalseOnly();  // the player's runner takes it first
    neighbor.SetPosition({100, 0, 100});
    Step();
    EXPECT_EQ(r.currentState, States::run);
    EXPECT_FALSE(grid->safezoneBeh[chosen]->IsFree()) << "someone else's zone stays taken";
}

TEST_F(RunnerAI, CaughtInItsZoneItLeavesTheZoneFree) {
    // The player's Neighbor catches runners in their zones; a zone kept by a caught runner
    // would stay cut out of the mesh and shut to every other runner for the rest of the match.
    Arena(PlayerType::Neighbor);
    int zone = -1;
    GameObject* neighbor = nullptr;
    AIComponent& r = RunnerOnZone(zone, &neighbor);
    Step();
    ASSERT_EQ(r.occupiedZone(), zone);
    ASSERT_FALSE(grid->safezoneBeh[zone]->IsFree());
    // The zone has to be given back by Caught() itself, as the checks follow it without a step in
    // between. The step further down then shows that the runner's own update does not switch its
    // agent on again.
    r.Caught();
    EXPECT_TRUE(grid->safezoneBeh[zone]->IsFree());
    EXPECT_FALSE(grid->safezoneBeh[zone]->col->activeSelf()) << "the blocker goes with it";
    EXPECT_EQ(r.occupiedZone(), -1);
    Step();
    EXPECT_FALSE(r.agent->enabled()) << "caught, it stays out of the crowd";
}

TEST_F(RunnerAI, WithoutANeighborItUnlocksTilesAndNeverFlees) {
    Arena();
    AIComponent& r = Runner(OnFloor(grid->Tiles[0]->gameObject()));
    Step();
    grid->GameStart = true;
    // Forced into the hiding state with no Enemy set: a missing Neighbor has to count as far away,
    // so one step brings the runner back to unlocking tiles.
    r.currentState = States::goSafePoint;
    const int before = grid->LevelTiles;
    Step();
    EXPECT_EQ(r.currentState, States::run) << "no Neighbor is never near";
    StepUntil([&] { return before - grid->LevelTiles >= 3; }, 10);
    EXPECT_GE(before - grid->LevelTiles, 3);
}

// Sends the runner through each search with nothing to find: first for a zone, with the Neighbor 2
// units away, then for a tile and an escape point once it is 50 away. A safezoneId of -1 means
// that no zone was chosen.
TEST_F(RunnerAI, AnArenaWithoutTilesZonesOrEscapePointsDoesNotTripIt) {
    testsupport::LogCapture log;
    MakeGrid();  // nothing laid out: no tiles, safe zones, gates, escape points or mesh
    AIComponent& r = Runner({0, kFloor, 0});
    GameObject& neighbor = Marker({2, kFloor, 0}, "Neighbor");
    r.SetEnemy(&neighbor);
    Step();
    grid->GameStart = true;
    Step(5);
    EXPECT_EQ(r.currentState, States::goSafePoint) << "it wants to hide and finds nowhere";
    EXPECT_EQ(r.safezoneId, -1);
    neighbor.SetPosition({50, kFloor, 0});
    Step(5);
    EXPECT_EQ(r.currentState, States::escape) << "no locked tile: it escapes, to the arena's origin";
    EXPECT_TRUE(log.Contains("Escappee start"));
}

TEST_F(RunnerAI, CaughtItStopsTouchingAtOnceSinksAfterTwoAndAHalfSecondsAndDisappears) {
    Arena();
    AIComponent& r = Runner(OnFloor(grid->Tiles[0]->gameObject()));
    Step();
    grid->GameStart = true;
    r.Caught();
    EXPECT_TRUE(r.caught);
    // All the colliders go off in the call itself, so a caught runner cannot unlock another tile
    // or touch an exit while it is still in view.
    for (engine::Collider* c : r.gameObject().GetComponents<engine::Collider>()) EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(r.agent->enabled());
    EXPECT_TRUE(r.gameObject().GetChild(0)->activeSelf()) << "the caught marker shows";
    EXPECT_FALSE(r.gameObject().GetChild(1)->activeSelf()) << "the running effect is hidden";
    const float y = r.gameObject().localPosition().y;
    // The wait of 2.5 s ends between step 120 and step 130. Checking on both sides shows that the
    // sinking starts neither too early nor too late.
    Step(120);
    EXPECT_FALSE(r.startSink);
    EXPECT_FLOAT_EQ(r.gameObject().localPosition().y, y) << "still for 2.5 s";
    Step(10);
    EXPECT_TRUE(r.startSink);
    // It disappears only at the end of the sinking, so the height read afterwards is how far down
    // it got.
    EXPECT_TRUE(StepUntil([&] { return !r.gameObject().activeSelf(); }, 1));
    EXPECT_LT(r.gameObject().localPosition().y, -0.5f);
    // By now the runner is inactive. Another catch must not bring it back or start the sinking
    // again.
    r.Caught();
    EXPECT_FALSE(r.gameObject().activeSelf()) << "a second catch does nothing";
}

}  // namespace
