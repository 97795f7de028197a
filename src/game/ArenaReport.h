#pragma once

#include "platform/json/JsonFields.h"

class GridManager;

/// The JSON description of a laid-out arena printed by `tilechase arena`: the layout, every
/// piece in creation order and, once a match was set up, the match values and characters.
/// Member names are a published interface: extend, never rename.
class ArenaReport {
public:
    static engine::OrderedJson Layout(const GridManager& grid);
    /// Adds side, difficulty, speed, accel, enableObstacleOnPlayer, playerLeft and characters.
    static void AddMatch(const GridManager& grid, engine::OrderedJson& out);
};
