#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"

/// What a simulated match came to, for the player's side. One JSON line per match.
struct MatchReport {
    std::uint64_t seed = 0;
    std::string side;  ///< "runner" or "neighbor"
    int gridWidth = 0;
    int gridHeight = 0;
    int playerCount = 0;  ///< runners in the match (the arena manager's PlayerCount)
    int difficulty = 0;
    std::string outcome;     ///< "win", "loss" or "stall"
    double gameSeconds = 0;  ///< scaled game time from the start of play to the outcome
    int tilesByPlayer = 0;
    int tilesByComputer = 0;
    int tilesLeft = 0;
    int caught = 0;   ///< runners caught (the player's runner included)
    int escaped = 0;  ///< runners that left through an exit (the player's runner included)
    int reward = 0;
    /// Frames in which a character stood outside the walls other than on an exit strip.
    int outOfArena = 0;
    // The save after the match.
    int level = 0;
    int sublevel = 0;
    int coins = 0;
    /// Game seconds from the start of play to each catch, in order.
    std::vector<double> catchSeconds;

    /// The match's line. `withCatchTimes` adds "catchSeconds" at its end (simulate --catch-times);
    /// without it the line keeps the members above, which sweeps and tools read.
    engine::OrderedJson ToJson(bool withCatchTimes = false) const;
};
