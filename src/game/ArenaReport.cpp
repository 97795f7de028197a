/*
 * Turns a laid-out arena into ordered JSON from the grid manager, its child objects and the
 * game-wide score. Layout builds a new object; AddMatch then extends an object it is given with
 * the match values, so it belongs after match set-up. Positions, angles and speeds pass through
 * one rounding helper, which keeps float noise out of the printed text.
 */
#include "game/ArenaReport.h"

#include <cmath>

#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/pieces/TileBehavior.h"
#include "platform/core/GameObject.h"

using engine::OrderedJson;
using engine::Vector3;

namespace {

// Rounds to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346. A tiny negative such
// as -0.00001 rounds to -0, which compares equal to 0 and is returned as plain 0.
double Round(float v) {
    const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;  // no "-0"
}

OrderedJson Point(Vector3 p) { return OrderedJson::array({Round(p.x), Round(p.y), Round(p.z)}); }

/// The kind of an arena piece, or empty for objects that are not pieces (characters).
std::string KindOf(const engine::GameObject& o) {
    // The name is tested before the tag, so an escape point is reported as one whatever tag it
    // carries.
    if (o.name() == "EscapePoint") return "escapePoint";
    const std::string& tag = o.tag();
    if (tag == "Tile") return "tile";
    if (tag == "Safezone") return "safezone";
    if (tag == "Hole") return "hole";
    if (tag == "Gate") return "gate";
    if (tag == "Exit") return "exit";
    if (tag == "Boundary") {
        // Corners and walls share the Boundary tag; an active child at index 1 marks a corner, a
        // null or inactive one a wall.
        const engine::GameObject* corner = o.GetChild(1);
        return corner && corner->activeSelf() ? "corner" : "wall";
    }
    return {};
}

OrderedJson Names(const std::vector<engine::GameObject*>& objects) {
    OrderedJson list = OrderedJson::array();
    // A null entry becomes an empty name, so the list keeps its length and indices.
    for (const auto* o : objects) list.push_back(o ? o->name() : "");
    return list;
}

}  // namespace

OrderedJson ArenaReport::Layout(const GridManager& grid) {
    const Vector3 origin = grid.gameObject().position();
    OrderedJson out;
    out["grid"] = {static_cast<int>(grid.gridSize.x), static_cast<int>(grid.gridSize.y)};
    out["playerCount"] = grid.PlayerCount;
    out["safezoneGap"] = grid.safezoneGap;
    out["tileCounter"] = grid.tileCounter;
    out["levelTiles"] = grid.LevelTiles;
    // Comes from the game-wide manager, not from grid, so it holds whatever was last set there.
    out["score"] = GameManager::Instance().Score;
    out["enemyPosition"] = Point(grid.EnemyPosition);
    OrderedJson pieces = OrderedJson::array();
    for (const engine::GameObject* child : grid.gameObject().children()) {
        const std::string kind = KindOf(*child);
        if (kind.empty()) continue;
        const Vector3 p = child->position();
        OrderedJson piece;
        piece["kind"] = kind;
        piece["name"] = child->name();
        // Cell index from the offset to the grid's origin, rounded to nearest so float error
        // cannot shift a piece: with a cell size of 2, an offset of 5.9999 gives 3, where
        // truncation would give 2. Pieces before the origin get negative indices.
        piece["column"] = static_cast<int>(std::lround((p.x - origin.x) / grid.cellSize.x));
        // The grid is laid out on the ground plane, so cellSize.y divides the z offset.
        piece["row"] = static_cast<int>(std::lround((p.z - origin.z) / grid.cellSize.y));
        piece["position"] = Point(p);
        piece["rotationY"] = Round(child->rotation().Yaw());
        pieces.push_back(std::move(piece));
    }
    out["pieces"] = std::move(pieces);
    OrderedJson tiles = OrderedJson::array();
    for (const TileBehavior* t : grid.Tiles) tiles.push_back(t ? t->gameObject().name() : "");
    out["tiles"] = std::move(tiles);
    out["safezones"] = Names(grid.safezones);
    out["doors"] = Names(grid.Door);
    out["poles"] = Names(grid.poles);
    out["randomPoints"] = Names(grid.RandomPoints);
    OrderedJson escape = OrderedJson::array();
    for (Vector3 e : grid.escapePoint) escape.push_back(Point(e));
    out["escapePoints"] = std::move(escape);
    return out;
}

void ArenaReport::AddMatch(const GridManager& grid, OrderedJson& out) {
    out["side"] = grid.playerType == PlayerType::Runner ? "runner" : "neighbor";
    out["difficulty"] = grid.difficulty;
    out["speed"] = Round(grid.speed);
    out["accel"] = Round(grid.accel);
    out["enableObstacleOnPlayer"] = grid.enableObstacleOnPlayer;
    out["playerLeft"] = grid.PlayerLeft;
    OrderedJson characters = OrderedJson::array();
    for (const auto& c : grid.spawned) {
        OrderedJson entry;
        entry["template"] = c.templateName;
        entry["role"] = c.role;
        // A character without an object keeps its entry, with a null position.
        entry["position"] = c.object ? Point(c.object->position()) : OrderedJson();
        characters.push_back(std::move(entry));
    }
    out["characters"] = std::move(characters);
}
