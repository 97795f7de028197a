#pragma once

#include <string>
#include <vector>

#include "game/GridLayout.h"
#include "game/GridLayoutDef.h"
#include "game/PlayerType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/resources/Template.h"

class Safezone;
class TileBehavior;

/// The arena manager of one match: lays out the arena, sets the match up, spawns the characters
/// and sinks the gate poles once the floor is done. Every match runs on a new GridManager;
/// the arena's pieces are children of its object.
///
/// Template keys: "tileSize", "boundary", "safezone", "gate", "hole", "exit" (template resource
/// paths), "gridSize" [W, H], "doorSpeed".
class GridManager : public engine::Component {
public:
    // Piece templates, set by the arena manager's template.
    const engine::Template* tileSize = nullptr;
    const engine::Template* boundary = nullptr;  ///< child 0 straight wall, child 1 corner
    const engine::Template* safezone = nullptr;
    const engine::Template* gate = nullptr;  ///< child 0 is the pole that sinks
    const engine::Template* hole = nullptr;
    const engine::Template* exit = nullptr;
    // Measured template sizes (world-space renderer bounds); y is a piece's height.
    engine::Vector3 tileB, boundaryB, safezoneB, gateB, holeB;

    /// Arena size in cells: x = width W along x, y = depth H along z.
    engine::Vector2 gridSize{10, 10};
    float doorSpeed = 2;
    std::vector<const engine::Template*> runnerAi;
    std::vector<const engine::Template*> playerRunner;
    std::vector<const engine::Template*> playerNeighbor;
    std::vector<const engine::Template*> aINeighbor;
    std::vector<engine::Vector3> escapePoint;
    engine::Vector2 cellSize;
    int tileCounter = 0;
    bool neighborSpawned = false;
    float doorOpenPos = 0;
    PlayerType playerType = PlayerType::Runner;
    int difficulty = 1;
    /// The difficulty the match was set up with (SelectDifficulty), whichever side it tunes:
    /// the Neighbor's speed when the player runs, the runners' when the player is the Neighbor.
    int matchDifficulty = 0;
    std::vector<TileBehavior*> Tiles;
    std::vector<engine::GameObject*> safezones;
    std::vector<Safezone*> safezoneBeh;
    std::vector<engine::GameObject*> Door;
    std::vector<engine::GameObject*> poles;
    std::vector<engine::GameObject*> RandomPoints;
    bool Usedzeroi1 = false, Usedzeroi2 = false, Usedzeroi3 = false, Usedzeroi4 = false;
    bool Usedzeroj1 = false, Usedzeroj2 = false, Usedzeroj3 = false, Usedzeroj4 = false;
    int EdgeSpawnCount = 0;
    std::vector<engine::GameObject*> BoundryToRotate;
    engine::Ref<engine::GameObject> environment;
    bool once = true;
    int gateSide = 0;
    /// Navigation speed and acceleration given to computer runners.
    float speed = 1;
    float accel = 1;
    bool enableObstacleOnPlayer = false;

    engine::Vector3 EnemyPosition;
    int PlayerCount = 0;
    int LevelTiles = 0;
    bool GameStart = false;
    bool OpenGate = false;
    bool customGame = false;
    int PlayerLeft = 0;

    /// Spacing of safe zones drawn by the last layout (0 before it).
    int safezoneGap = 0;

    /// A character created by the spawner, for tools and tests.
    struct SpawnedCharacter {
        std::string templateName;
        std::string role;  ///< runnerAi, playerRunner, playerNeighbor or aiNeighbor
        engine::Ref<engine::GameObject> object;
    };
    std::vector<SpawnedCharacter> spawned;

    // Match setup.
    void StartArcade();
    void CustomGame(PlayerType pType, int diff, int runnerCount, int mapSize);
    void SelectRole(int role);
    void SelectDifficulty(int diff);
    void SetEnvSize(int size);
    engine::Routine StartGame();
    void SpawnCharacters();
    void SpawnEnemy();
    engine::Vector3 EscapePoint() const;
    void DisableEnvironment();
    void OpenDoor();
    int RunnerCount() const { return static_cast<int>(playerRunner.size()); }

    // Layout.
    /// Lays out the whole arena for `def` and returns what it laid. A size the layout cannot
    /// hold (see GridLayoutDef) is refused: logged as an error, nothing laid, the reason in the
    /// result. Runs once per arena manager: its lists and counters are never reset.
    GridLayout LayOut(const GridLayoutDef& def);
    /// LayOut for the arena manager's own gridSize and PlayerCount.
    void CreateGrid();
    void CreateBoundary(engine::Vector3 pos, int iVal, int jVal, int XVal, int YVal);
    int CreateDoor(engine::Vector3 pos, int gateCounter, bool rotate);
    void CreateSafezone(engine::Vector3 pos);
    void CreateTile(engine::Vector3 pos);
    void CreateHole(engine::Vector3 pos);
    void SetEnemyPosition(engine::Vector3 pos, int gap);
    void CreateEscapePoint(engine::Vector3 point);

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void Update() override;

private:
    struct Quadrant;
    /// The columns and rows of the arena's four edges.
    struct Edges {
        int west, east, north, south;  ///< column of −x and +x, row of +z and −z
    };
    Edges ArenaEdges() const;
    void WalkQuadrant(const Quadrant& q, GridLayout& laid);
    /// Lays one cell and counts it in `laid`; returns the gate counter after it.
    int LayCell(const Quadrant& q, int c, int r, int gateCounter, GridLayout& laid);
    bool OnGateEdge(const Edges& e, int c, int r) const;
    void ApplyArcadeRules();
    engine::GameObject& Spawn(const engine::Template& t, engine::Vector3 position, engine::Quaternion rotation,
                              const char* role);
    engine::Vector3 RunnerSpawnPoint(int index) const;
    const engine::Template* ChosenCharacter(const std::vector<const engine::Template*>& list, int index,
                                            const char* what) const;
    engine::Vector3 Origin() const { return gameObject().position(); }

    /// Number of floor tiles laid when the last safe zone was laid: tiles from there on are the
    /// spare spawn points when a layout has fewer safe zones than runners.
    std::size_t tilesAtLastSafezone = 0;
};
