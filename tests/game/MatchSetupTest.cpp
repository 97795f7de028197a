/*
 * Starts matches through GridManager and checks what they leave behind: arena size, difficulty
 * values, laid tiles, spawned characters, camera target, surroundings and gate. Most match tests
 * go through one of two fixture helpers, which make a grid, start an arcade or custom match and
 * let time pass until the delayed layout has run. Inputs travel through shared singletons,
 * SaveData for the level and chosen character and Random for the seed, so a test that depends on
 * them sets them before starting the match. A test that runs several grids one after another in
 * the same world clears each before making the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/characters/EnemyAI.h"
#include "game/pieces/CameraFollow.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/resources/Resources.h"
#include "support/ArenaFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Holds the two scene objects that a match setup acts on, the surroundings and the camera, next to
// helpers that hand back a grid whose layout has already run.
class MatchSetup : public testsupport::ArenaFixture {
protected:
    // The base set-up runs first because the surroundings and the camera are created in its world.
    // Both exist before a test makes its grid, so a match can point the camera at the player's
    // character, which tests read back through camera->Target.
    void SetUp() override {
        ArenaFixture::SetUp();
        environment = &MakeEnvironment();
        camera = world().Instantiate(*engine::Resources::LoadTemplate("Game/MainCamera")).GetComponent<CameraFollow>();
    }
    /// Arcade match from the saved level and sub-level, run past the start routine's wait.
    GridManager& Arcade(int level, int sublevel, unsigned seed) {
        // StartArcade takes its rules from the saved level and sub-level and draws the side at
        // random, so all three inputs have to be in place before it is called. The same seed
        // repeats the same draws.
        SaveData::Instance()->Level = level;
        SaveData::Instance()->Sublevel = sublevel;
        engine::Random::InitState(seed);
        GridManager& g = MakeGrid();
        g.StartArcade();
        // 0.75 s is just past the layout's wait: TheLayoutWaitsRealTimeEvenAtThePauseScale still
        // finds no tiles at 0.6 s and a full floor at 0.75 s. Read any earlier, the grid would
        // have no tiles or characters.
        Seconds(0.75f);
        return g;
    }
    // `runners` counts computer runners only: 3 of them with the player as a runner give a
    // PlayerCount of 4. `mapSize` is the number SetEnvSize takes, so 1 is an arena of 10 cells a
    // side and 2 one of 12.
    GridManager& Custom(PlayerType side, int difficulty, int runners, int mapSize) {
        GridManager& g = MakeGrid();
        g.CustomGame(side, difficulty, runners, mapSize);
        Seconds(0.75f);
        return g;
    }
    // Adds each comparison as 0 or 1, so a role nobody holds gives 0. The role strings checked in
    // these tests are runnerAi, playerRunner, playerNeighbor and aiNeighbor.
    static int Count(const GridManager& g, const std::string& role) {
        int n = 0;
        for (const auto& c : g.spawned) n += c.role == role;
        return n;
    }
    // The flush carries out the pending destruction at once, so the next grid made in the same
    // test does not share the world with this one. The score lives in the GameManager singleton
    // and outlives the grid, hence the reset by hand. The reference passed in must not be used
    // afterwards.
    void Clear(GridManager& g) {
        world().Destroy(&g.gameObject());
        world().FlushDestroyed();
        GameManager::Instance().Score = 0;
    }
    GameObject* environment = nullptr;
    CameraFollow* camera = nullptr;
};

// In the table the arena's side follows the sub-level (0, 1 and 2 give 10, 11 and 12 cells), while
// the number of players changes with both values. The last row's sub-level 7 lies outside that
// range and gets the 10-cell arena.
TEST_F(MatchSetup, ArcadeRulesFollowTheSavedLevelAndSubLevel) {
    struct Case {
        int level, sublevel, cells, players;
    };
    const Case cases[] = {
        {1, 0, 10, 3},  {1, 1, 11, 4},  {1, 2, 12, 6},  {10, 0, 10, 4}, {20, 2, 12, 8},
        {25, 1, 11, 4}, {40, 1, 11, 8}, {50, 0, 10, 3}, {30, 7, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " sublevel " + std::to_string(c.sublevel));
        GridManager& g = Arcade(c.level, c.sublevel, 7);
        EXPECT_EQ(g.gridSize.x, c.cells);
        EXPECT_EQ(g.gridSize.y, c.cells);
        EXPECT_EQ(g.PlayerCount, c.players);
        EXPECT_EQ(GameManager::Instance().gameType, GameType::Arcade);
        EXPECT_FALSE(g.customGame);
        // The floor is two cells shorter than the arena each way: 10 cells give 8 x 8 = 64 tiles,
        // 12 cells give 100.
        EXPECT_EQ(g.tileCounter, (c.cells - 2) * (c.cells - 2)) << "laid out after the wait";
        // Unlike in a custom match, the arcade number includes the player when they are a runner:
        // of 6 players, 5 are then computer runners, and all 6 when the player is the Neighbor.
        // PlayerLeft counts the computer ones in both cases.
        const int aiRunners = Count(g, "runnerAi");
        EXPECT_EQ(aiRunners, g.playerType == PlayerType::Runner ? c.players - 1 : c.players);
        EXPECT_EQ(g.PlayerLeft, aiRunners);
        Clear(g);
    }
}

// Samples the random draws over the fixed seeds 1 to 200, so a run can be repeated exactly. The
// bounds leave room for chance: between 60 and 140 matches as the Neighbor, and between 20 and 60
// hard ones.
TEST_F(MatchSetup, ArcadeDrawsTheSideAndTheSecondSubLevelsDifficulty) {
    int neighbors = 0, hard = 0, hardRunnerSide = 0, runnerSide = 0;
    const int matches = 200;
    for (int seed = 1; seed <= matches; ++seed) {
        GridManager& g = MakeGrid();
        SaveData::Instance()->Sublevel = 2;
        engine::Random::InitState(seed);
        g.StartArcade();
        // The setup happens before the wait; only the draws are looked at here.
        neighbors += g.playerType == PlayerType::Neighbor;
        // The hard draw shows in a different field for each side. As SelectDifficulty sets them,
        // difficulty 3 leaves a Neighbor player's `difficulty` at 1 and raises the speed to 2.48,
        // while for a runner `difficulty` itself becomes 3.
        if (g.playerType == PlayerType::Neighbor) hard += g.speed == 2.48f;
        else {
            ++runnerSide;
            hardRunnerSide += g.difficulty == 3;
        }
        // No time passes between the start and this call, so none of the 200 matches gets as far
        // as laying out its floor.
        Clear(g);
    }
    EXPECT_GT(neighbors, matches * 3 / 10);
    EXPECT_LT(neighbors, matches * 7 / 10);
    EXPECT_GT(hard + hardRunnerSide, matches / 10) << "about one match in five is hard";
    EXPECT_LT(hard + hardRunnerSide, matches * 3 / 10);
}

TEST_F(MatchSetup, TheLayoutWaitsRealTimeEvenAtThePauseScale) {
    // At this scale 0.75 s of real time is only 0.0075 s of game time. A wait counted in game time
    // would still be pending at the second check, so the 64 tiles found there prove that the wait
    // ignores the scale.
    world().time().timeScale = 0.01f;
    GridManager& g = MakeGrid();
    g.CustomGame(PlayerType::Runner, 2, 3, 1);
    Seconds(0.6f);
    EXPECT_EQ(g.tileCounter, 0);
    Seconds(0.15f);
    EXPECT_EQ(g.tileCounter, 64);
}

TEST_F(MatchSetup, CustomNeighborWithOneRunnerSpawnsItOnTheFirstSafeZone) {
    GridManager& g = Custom(PlayerType::Neighbor, 1, 1, 1);
    EXPECT_EQ(g.PlayerCount, 1);
    EXPECT_EQ(g.PlayerLeft, 1);
    EXPECT_TRUE(g.customGame);
    EXPECT_EQ(GameManager::Instance().gameType, GameType::Custom);
    ASSERT_EQ(Count(g, "runnerAi"), 1);
    // `spawned` keeps the order of spawning: the computer runners, then the player's character,
    // then the computer Neighbor if there is one. The tests rely on this when they use a fixed
    // index or back().
    const GameObject* runner = g.spawned[0].object.get();
    const Vector3 zone = g.safezones[0]->position();
    EXPECT_NEAR(runner->position().x, zone.x, 1e-4f);
    EXPECT_NEAR(runner->position().z, zone.z, 1e-4f);
    EXPECT_NEAR(runner->position().y, zone.y + g.tileB.y * 0.5f, 1e-4f);
    const auto* agent = runner->GetComponent<engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->enabled());
    // 1.85 is the speed that SelectDifficulty sets at difficulty 1 for a player on the Neighbor's
    // side.
    EXPECT_FLOAT_EQ(agent->speed(), 1.85f);
    EXPECT_FLOAT_EQ(agent->acceleration(), 8.0f) << "the last runner keeps its template's acceleration";

    ASSERT_EQ(Count(g, "playerNeighbor"), 1);
    const GameObject* player = g.spawned.back().object.get();
    // The agent is off on the player's own character and on for the computer runner above. The
    // obstacle checked below is off as well, since it takes difficulty 4 to switch it on.
    EXPECT_FALSE(player->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_EQ(camera->Target.get(), player);
    EXPECT_FALSE(player->GetComponent<engine::NavMeshObstacle>()->enabled());
}

TEST_F(MatchSetup, CustomRunnerWithThreeRunnersPlaysTheFourthZone) {
    // CurrentRunner is an index into playerRunner and is read when the match spawns its
    // characters, so it has to be saved before Custom() is called.
    SaveData::Instance()->CurrentRunner = 2;
    GridManager& g = Custom(PlayerType::Runner, 4, 3, 2);
    EXPECT_EQ(g.PlayerCount, 4);
    EXPECT_EQ(g.PlayerLeft, 3);
    EXPECT_EQ(g.gridSize.x, 12);
    EXPECT_EQ(Count(g, "runnerAi"), 3);
    for (int i = 0; i < 3; ++i) {
        const auto* agent = g.spawned[i].object->GetComponent<engine::NavMeshAgent>();
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_FLOAT_EQ(agent->speed(), 2.12f);
        EXPECT_FLOAT_EQ(agent->acceleration(), 11.0f);
    }
    // The three computer runners take the zones 0 to 2, which leaves index 3, both in `spawned`
    // and in `safezones`, for the player.
    const auto& player = g.spawned[3];
    EXPECT_EQ(player.role, "playerRunner");
    EXPECT_EQ(player.templateName, g.playerRunner[2]->name());
    EXPECT_NEAR(player.object->position().x, g.safezones[3]->position().x, 1e-4f);
    EXPECT_EQ(camera->Target.get(), player.object.get());

    // The chosen difficulty acts through the computer Neighbor, whose EnemyAI receives the 4. The
    // runners above have the same 2.12 and 11 that SelectDifficulty gives a runner's match at 3 or
    // 9.
    const auto& enemy = g.spawned[4];
    EXPECT_EQ(enemy.role, "aiNeighbor");
    EXPECT_NEAR(enemy.object->position().x, g.EnemyPosition.x, 1e-4f);
    EXPECT_EQ(enemy.object->GetComponent<EnemyAI>()->difficulty(), 4);
    const auto* agent = enemy.object->GetComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->speed(), 3.2f);
    EXPECT_FLOAT_EQ(agent->acceleration(), 30.0f);
}

// Follows the flag through to the spawned character: difficulty 4 sets enableObstacleOnPlayer, and
// the obstacle on the player's Neighbor has to be on as a result.
TEST_F(MatchSetup, HardestNeighborMatchMakesThePlayerAnObstacle) {
    GridManager& g = Custom(PlayerType::Neighbor, 4, 2, 1);
    EXPECT_TRUE(g.enableObstacleOnPlayer);
    EXPECT_TRUE(g.spawned.back().object->GetComponent<engine::NavMeshObstacle>()->enabled());
}

// The two sides take different paths. For a runner the argument is stored as it is, even 9, and
// the pace stays fixed. For the Neighbor `difficulty` stays 1 and the argument picks the pace
// instead, with 0 and 5, outside 1 to 4, both giving speed 1 and acceleration 1.
TEST_F(MatchSetup, SelectDifficultyFollowsTheSide) {
    struct Case {
        PlayerType side;
        int diff;
        int difficulty;
        float speed, accel;
        bool obstacle;
    };
    const Case cases[] = {
        {PlayerType::Runner, 3, 3, 2.12f, 11, false},   {PlayerType::Runner, 9, 9, 2.12f, 11, false},
        {PlayerType::Neighbor, 1, 1, 1.85f, 8, false},  {PlayerType::Neighbor, 2, 1, 2.12f, 11, false},
        {PlayerType::Neighbor, 3, 1, 2.48f, 17, false}, {PlayerType::Neighbor, 4, 1, 3.1f, 20, true},
        {PlayerType::Neighbor, 5, 1, 1.0f, 1, false},   {PlayerType::Neighbor, 0, 1, 1.0f, 1, false},
    };
    for (const Case& c : cases) {
        // A new grid for each case keeps one row's result from passing for the next one's, such as
        // the obstacle flag that the row for 4 sets and the row for 5 expects to be off.
        GridManager& g = MakeGrid();
        g.playerType = c.side;
        g.SelectDifficulty(c.diff);
        EXPECT_EQ(g.difficulty, c.difficulty) << c.diff;
        EXPECT_FLOAT_EQ(g.speed, c.speed) << c.diff;
        EXPECT_FLOAT_EQ(g.accel, c.accel) << c.diff;
        EXPECT_EQ(g.enableObstacleOnPlayer, c.obstacle) << c.diff;
        Clear(g);
    }
}

// Each bad number is tried after a different valid side, 2 while the player is the Neighbor and -1
// while the player is a runner. Falling back to one fixed side would therefore fail one of the two
// checks.
TEST_F(MatchSetup, SelectRoleTakesOnlyZeroAndOne) {
    GridManager& g = MakeGrid();
    g.SelectRole(1);
    EXPECT_EQ(g.playerType, PlayerType::Neighbor);
    g.SelectRole(2);
    EXPECT_EQ(g.playerType, PlayerType::Neighbor);
    g.SelectRole(0);
    EXPECT_EQ(g.playerType, PlayerType::Runner);
    g.SelectRole(-1);
    EXPECT_EQ(g.playerType, PlayerType::Runner);
}

TEST_F(MatchSetup, SetEnvSizeFitsTheSurroundings) {
    struct Case {
        int size;
        float cells;
        bool detail;
        float scale;
        Vector3 position;
    };
    const Case cases[] = {{1, 10, true, 1, {-0.29f, -0.01f, 5.81f}},
                          {2, 12, true, 1.2824f, {-0.12f, -0.01f, 6.78f}},
                          {3, 14, true, 1.4737f, {-0.1f, -0.01f, 7.8f}},
                          {4, 17, false, 1.103087f, {1.2f, -0.01f, 8.7f}},
                          {5, 21, false, 1.103087f, {1.6f, -0.01f, 8.3f}}};
    GridManager& g = MakeGrid();
    g.environment = environment;
    for (const Case& c : cases) {
        // Switched off before each call, so that finding it active afterwards proves SetEnvSize
        // turned it on and not that it was left on by the case before.
        environment->GetChild(0)->SetActive(false);
        g.SetEnvSize(c.size);
        EXPECT_EQ(g.gridSize.x, c.cells);
        EXPECT_EQ(g.gridSize.y, c.cells);
        EXPECT_EQ(environment->GetChild(0)->GetChild(0)->activeSelf(), c.detail);
        EXPECT_FLOAT_EQ(environment->localScale().y, c.scale);
        EXPECT_EQ(environment->localPosition(), c.position);
        EXPECT_TRUE(environment->GetChild(0)->activeSelf());
    }
    // These run after the table, so the grid still has the 21 cells of size 5. A size outside 1 to
    // 5 leaves the cell count alone but still shows the surroundings.
    for (int bad : {0, 6, -3}) {
        environment->GetChild(0)->SetActive(false);
        g.SetEnvSize(bad);
        EXPECT_EQ(g.gridSize.x, 21) << "kept";
        EXPECT_TRUE(environment->GetChild(0)->activeSelf());
    }
    g.DisableEnvironment();
    EXPECT_FALSE(environment->GetChild(0)->activeSelf());
}

TEST_F(MatchSetup, TheGateSinksUntilTheFirstPoleIsDownThenStops) {
    GridManager& g = Custom(PlayerType::Runner, 2, 2, 1);
    ASSERT_FALSE(g.poles.empty());
    // doorOpenPos is the local height the poles sink to: where they start, less the gate piece's
    // height and a margin of 0.02. From a start at 0, a piece 0.982 high gives -(0.982 + 0.02) =
    // -1.002, the depth that counts as down.
    EXPECT_NEAR(g.doorOpenPos, g.poles[0]->localPosition().y - (g.gateB.y + 0.02f), 1e-5f);
    EXPECT_LE(g.doorOpenPos, -1.002f) << "a gate piece of this height lets the opening finish";
    GameObject* player = nullptr;
    for (auto& c : g.spawned)
        if (c.role == "playerRunner") player = c.object.get();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->layer(), 11);

    g.OpenGate = true;
    Frames(1);
    EXPECT_EQ(player->layer(), 11) << "the escaping runner passes the gates";
    EXPECT_LT(g.poles[0]->localPosition().y, 0.0f);
    // Starts at 1 for the frame already run. The cap of 2000 ends the loop if the gate never
    // stops, so that the check after it fails and the test does not hang.
    int frames = 1;
    while (g.OpenGate && frames < 2000) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(g.OpenGate);
    for (const GameObject* pole : g.poles) EXPECT_LE(pole->localPosition().y, -1.002f);

    g.OpenGate = true;  // a later escape: the poles are already down
    Frames(1);
    EXPECT_FALSE(g.OpenGate);
}

TEST_F(MatchSetup, EscapePointIsOneOfTheGatesPoints) {
    GridManager& g = LayOut(12, 12, 3, 4);
    for (int i = 0; i < 50; ++i) {
        const Vector3 e = g.EscapePoint();
        EXPECT_NE(std::find(g.escapePoint.begin(), g.escapePoint.end(), e), g.escapePoint.end());
    }
}

TEST_F(MatchSetup, FewerSafeZonesThanRunnersStillSpawnsEveryRunnerOnItsOwnFloor) {
    GridManager& g = LayOut(12, 12, 6, 11);
    // LayOut's 6 is the number of runners, the player's included: five computer runners and one
    // more. With three zones left, three of the six have to find another cell to stand on.
    const std::size_t zones = 3;
    ASSERT_GE(g.safezones.size(), zones);
    g.safezones.resize(zones);  // as a layout short of zones would leave it
    // Spawning is called by hand because the zones have to be cut after the layout and before the
    // characters are placed.
    g.SpawnCharacters();
    g.SpawnEnemy();
    ASSERT_EQ(Count(g, "runnerAi"), 5) << "no runner dropped";
    EXPECT_EQ(Count(g, "playerRunner") + Count(g, "runnerAi"), 6);
    // Positions are rounded to whole cells, which are 1 unit wide. emplace() reports false when a
    // cell is already in the set, so a second runner on it fails. The Neighbor is skipped, as it
    // stands on the very start cell that the runners must keep off.
    std::set<std::pair<long, long>> cells;
    for (const auto& c : g.spawned) {
        if (c.role == "aiNeighbor") continue;
        const Vector3 p = c.object->position();
        EXPECT_TRUE(cells.emplace(std::lround(p.x), std::lround(p.z)).second) << "two runners on one cell";
        EXPECT_FALSE(std::lround(p.x) == std::lround(g.EnemyPosition.x) &&
                     std::lround(p.z) == std::lround(g.EnemyPosition.z))
            << "not on the Neighbor's start";
    }
}

TEST_F(MatchSetup, AnUnknownSavedCharacterFallsBackToTheFirst) {
    SaveData::Instance()->CurrentRunner = 99;
    // The capture has to be there before the match starts, since the warning is logged while the
    // characters are set up. With one computer runner spawned first, the player's runner is
    // spawned[1].
    testsupport::LogCapture log;
    GridManager& g = Custom(PlayerType::Runner, 1, 1, 1);
    ASSERT_EQ(Count(g, "playerRunner"), 1);
    EXPECT_EQ(g.spawned[1].templateName, g.playerRunner[0]->name());
    bool warned = false;
    for (auto& l : log.lines) warned |= l.level == engine::LogLevel::Warning;
    EXPECT_TRUE(warned);
}

TEST_F(MatchSetup, TemplatesAreLoadedSortedAndMeasured) {
    GridManager& g = MakeGrid();
    EXPECT_EQ(g.runnerAi.size(), 5u);
    EXPECT_EQ(g.RunnerCount(), 5);
    EXPECT_EQ(g.playerNeighbor.size(), 5u);
    EXPECT_EQ(g.aINeighbor.size(), 5u);
    // The order matters because the saved CurrentRunner is an index into this list: loaded in
    // another order, the same save would pick a different character. The strict comparison also
    // rules out two templates with the same name.
    for (std::size_t i = 1; i < g.playerRunner.size(); ++i)
        EXPECT_LT(g.playerRunner[i - 1]->name(), g.playerRunner[i]->name());
    EXPECT_EQ(g.cellSize.x, 1.0f);
    EXPECT_EQ(g.cellSize.y, 1.0f);
    EXPECT_GE(g.gateB.y, 0.982f);
    EXPECT_EQ(GameManager::Instance().gManager.get(), &g);
}

// Map size 6 is outside 1 to 5, so the broken arena reaches the layout unchanged. One cell wide,
// it has no room for a floor two cells shorter than the arena, and the match has to end up empty
// with an error logged.
TEST_F(MatchSetup, AnArenaSizeTheLayoutRefusesSpawnsNobody) {
    GridManager& g = MakeGrid();
    g.gridSize = {1, 10};  // as a broken arena template could set it; map size 6 keeps it
    testsupport::LogCapture log;
    g.CustomGame(PlayerType::Runner, 2, 3, 6);
    Seconds(0.75f);
    EXPECT_TRUE(g.spawned.empty());
    EXPECT_TRUE(g.Tiles.empty());
    EXPECT_EQ(g.PlayerLeft, 0);
    bool logged = false;
    for (const auto& line : log.lines)
        logged |= line.level == engine::LogLevel::Error && line.text.find("cannot be laid out") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(MatchSetup, RunnersStandInsideTheirSafeZonesOnceTheirAgentsStart) {
    // The centre of a zone beside a closed gate, or beside a wall and a hole, stays on the
    // navigation mesh: off it, the agent's start pulls the runner up to 0.7 off its zone.
    constexpr float kInside = 0.4f;  // half the zone's trigger
    int runnersChecked = 0;
    for (int mapSize = 1; mapSize <= 5; ++mapSize)
        for (PlayerType side : {PlayerType::Runner, PlayerType::Neighbor})
            for (unsigned seed = 1; seed <= 8; ++seed) {
                SCOPED_TRACE("map size " + std::to_string(mapSize) + " side " + std::to_string(static_cast<int>(side)) +
                             " seed " + std::to_string(seed));
                engine::Random::InitState(seed);
                GridManager& g = Custom(side, 2, 6, mapSize);
                // Gives the agents time to start after the layout, since that is the moment at
                // which a runner could be pulled off its zone.
                Seconds(0.25f);
                std::size_t runner = 0;
                for (const auto& c : g.spawned) {
                    if (c.role != "runnerAi" && c.role != "playerRunner") continue;
                    ASSERT_TRUE(c.object);
                    // Runners are spawned zone by zone, so the first one met belongs to zone 0,
                    // the next to zone 1. Once the zones run out, the remaining runners have no
                    // zone to be measured against.
                    if (runner >= g.safezones.size()) break;
                    const Vector3 zone = g.safezones[runner++]->position();
                    const Vector3 at = c.object->position();
                    EXPECT_LT(std::abs(at.x - zone.x), kInside) << c.object->name() << " on zone " << runner - 1;
                    EXPECT_LT(std::abs(at.z - zone.z), kInside) << c.object->name() << " on zone " << runner - 1;
                    ++runnersChecked;
                }
                Clear(g);
            }
    // Up to 5 sizes x 8 seeds x (7 + 6) runners = 520 checks are possible, as the player adds one
    // on the runner's side. The minimum keeps the test from passing when the loop above breaks off
    // early.
    EXPECT_GT(runnersChecked, 400);
}

}  // namespace
