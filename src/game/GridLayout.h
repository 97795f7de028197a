#pragma once

#include <string>

/// What one arena layout laid out (GridManager::LayOut). The pieces themselves are the arena
/// manager's children and lists (Tiles, safezones, Door, ...); these are their counts.
struct GridLayout {
    /// Why nothing was laid out (the size was refused); empty when the arena was laid out.
    std::string error;
    /// Interior cells whose counter is a multiple of this became safe zones.
    int safezoneGap = 0;
    int floorTiles = 0;  ///< equals LevelTiles after the layout
    int safezones = 0;
    int holes = 0;
    int walls = 0;  ///< straight wall pieces
    int corners = 0;
    int gates = 0;  ///< gate pieces; each has an exit and an escape point

    bool ok() const { return error.empty(); }
};
