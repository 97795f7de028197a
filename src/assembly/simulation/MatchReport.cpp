/*
 * Writes a match's results as one JSON object whose members come out in the order they are
 * assigned. MatchState::Digest hashes the text of this object, so adding, renaming, reordering or
 * rounding a member differently changes the digest.
 */
#include "assembly/simulation/MatchReport.h"

#include <cmath>

engine::OrderedJson MatchReport::ToJson(bool withCatchTimes) const {
    engine::OrderedJson j;
    j["seed"] = seed;
    j["side"] = side;
    j["grid"] = {gridWidth, gridHeight};
    j["playerCount"] = playerCount;
    j["difficulty"] = difficulty;
    j["outcome"] = outcome;
    // Hundredths: the sum of fixed frame times is exact enough there and prints the same everywhere.
    j["gameSeconds"] = std::round(gameSeconds * 100) / 100;
    j["tilesByPlayer"] = tilesByPlayer;
    j["tilesByComputer"] = tilesByComputer;
    j["tilesLeft"] = tilesLeft;
    j["caught"] = caught;
    j["escaped"] = escaped;
    j["reward"] = reward;
    j["outOfArena"] = outOfArena;
    j["level"] = level;
    j["sublevel"] = sublevel;
    j["coins"] = coins;
    if (withCatchTimes) {
        engine::OrderedJson times = engine::OrderedJson::array();
        // With no catches the member is still written, as []; 12.3456 becomes 12.35.
        for (double t : catchSeconds) times.push_back(std::round(t * 100) / 100);
        j["catchSeconds"] = times;
    }
    return j;
}
