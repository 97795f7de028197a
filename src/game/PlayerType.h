#pragma once

/// The player's side in a match.
enum class PlayerType : int { Runner = 0, Neighbor = 1 };
