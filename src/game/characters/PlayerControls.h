#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

/// The character the human player steers. `isNeighbor` tells which side it plays; steering and
/// the match endings arrive with the player controls.
class PlayerControls : public engine::Component {
public:
    /// True on neighbor characters, false on every runner. Template key "isNeighbor".
    bool isNeighbor = true;
    /// The player's scoring events in this match: tiles newly unlocked by a runner, runners
    /// caught by a neighbor. The score-based reward reads it.
    int ScoreFactor = 0;

    void Configure(const engine::Json& j) { engine::Read(j, "isNeighbor", isNeighbor); }
};
