#pragma once

#include <cstdint>

/// Kind of the match being played.
enum class GameType : std::int32_t {
    None = 0,    ///< In the menus.
    Arcade = 1,  ///< Follows the saved level and sub-level.
    Custom = 2,  ///< Set up on the custom match screen.
};
