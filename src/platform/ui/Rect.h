#pragma once

#include "platform/math/Vector2.h"

namespace engine {

/// An axis-aligned rectangle in screen pixels. Screen space has its origin at the bottom-left
/// corner of the window with y up (the engine convention shared by Input and Camera).
struct Rect {
    float x = 0, y = 0;           ///< bottom-left corner
    float width = 0, height = 0;  ///< may be negative when anchors and size say so

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
