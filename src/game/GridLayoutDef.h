#pragma once

#include <string>

#include "platform/math/Vector2.h"

/// What one arena layout is laid out for: its size and the runners it needs safe zones for.
/// GridManager::LayOut takes one; CreateGrid fills it from the arena manager's fields.
struct GridLayoutDef {
    /// Smallest side: every edge holds a corner and a gate of three cells clear of it, in both
    /// pinwheels (a gate run starts next to the middle and needs three cells before the corner).
    static constexpr int kMinCells = 8;
    /// Largest side; the pieces of a 100 × 100 arena are about 10,000 objects.
    static constexpr int kMaxCells = 100;

    /// Arena size in cells: x = width W (along x), y = depth H (along z).
    /// [Limit: whole numbers from kMinCells to kMaxCells] Default 10 × 10.
    engine::Vector2 gridSize{10, 10};
    /// Runners on the arena, the player included when the player is a runner.
    /// [Limit: >= 1; fewer is laid out for 1, with a warning] More runners than interior cells
    /// give a safe-zone spacing of 1 (every floor cell a safe zone). Default 1.
    int playerCount = 1;

    /// Why this size cannot be laid out, as one sentence; empty when it can.
    std::string Refusal() const;
};
