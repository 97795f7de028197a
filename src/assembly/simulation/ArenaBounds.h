#pragma once

#include <vector>

#include "platform/math/Vector3.h"

class GridManager;

/// Where characters may stand in a laid-out arena: inside its walls, or on the strip that
/// leads from a gate out to its escape point. Read once after the layout (pieces do not move
/// in the ground plane afterwards).
class ArenaBounds {
public:
    explicit ArenaBounds(const GridManager& arena);

    /// False for a point outside the walls that is not on an exit strip.
    bool Allows(engine::Vector3 point) const;

private:
    struct Strip {
        engine::Vector3 from, to;
    };
    float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
    float stripHalfWidth_ = 1;
    std::vector<Strip> strips_;
};
