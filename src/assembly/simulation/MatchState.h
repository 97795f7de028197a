#pragma once

#include <cstdint>
#include <string>

#include "assembly/simulation/MatchReport.h"

namespace engine {
class World;
}

/// The state of the match under way, boiled down: what a replay compares with its recording.
class MatchState {
public:
    /// A 32-bit check of where every character stands (exact float bits), whether it is active,
    /// and the tiles left. Equal runs give equal checks; runs that part ways soon differ.
    static std::uint32_t Check(engine::World& world);
    /// SHA-256 (hex) of the match's JSON line and, sorted by name, each character's position
    /// and each tile's state at the end of the match: the digest a replay must come back to.
    static std::string Digest(engine::World& world, const MatchReport& report);
};
