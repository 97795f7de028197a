/*
 * Decides whether an arena size can be laid out and words the reason when it cannot.
 */
#include "game/GridLayoutDef.h"

#include <cmath>
#include <sstream>

namespace {

// Both limits are allowed: 8 passes, 7 is too small and 12.5 fails the floor test.
bool WholeInRange(float cells) {
    return std::isfinite(cells) && std::floor(cells) == cells && cells >= GridLayoutDef::kMinCells &&
           cells <= GridLayoutDef::kMaxCells;
}

}  // namespace

std::string GridLayoutDef::Refusal() const {
    if (WholeInRange(gridSize.x) && WholeInRange(gridSize.y)) return {};
    std::ostringstream text;
    text << "Arena of " << gridSize.x << " x " << gridSize.y << " cells cannot be laid out: each side must be a whole "
         << "number of cells from " << kMinCells << " to " << kMaxCells;
    return text.str();
}
