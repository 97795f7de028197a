#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

/// One change a replay feeds back before a frame, in the order the run received it.
struct ReplayEvent {
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        ScreenSize,  ///< the screen (window) took a new size: `width` x `height` pixels
        Pause,       ///< the application was paused (the window lost the focus or was minimised)
        Resume,
        Count
    };
    Kind kind = Kind::PointerMove;
    Vector2 position;            ///< pointer kinds: canvas units, as the Input service takes them
    std::int64_t pointerId = 0;  ///< pointer kinds
    int key = 0;                 ///< key kinds: the engine::Key as a number
    int width = 0, height = 0;   ///< ScreenSize

    bool operator==(const ReplayEvent&) const = default;
};

/// One frame of a recorded run: its real time, what was fed before it, and (every few frames)
/// a check of the game's state as the frame began, to find where a replay first parts ways.
struct ReplayFrame {
    float seconds = 0;  ///< real time of the frame. [Limit: 0 .. 10, finite]
    std::vector<ReplayEvent> events;
    std::optional<std::uint32_t> check;

    bool operator==(const ReplayFrame&) const = default;
};

}  // namespace engine
