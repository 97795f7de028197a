#pragma once

#include "platform/math/Vector2.h"

namespace engine {

/// The UI's scaler: widgets are laid out on a canvas kReferenceHeight units high, as wide as the
/// window's shape makes it, and drawn `scale` window points per unit. So a layout made for
/// 1280 x 720 keeps its proportions, and its text its size relative to the window, from a small
/// window up to 4K. Screen, Input and the layout all work in canvas units.
struct UiCanvas {
    static constexpr float kReferenceHeight = 720;

    float scale = 1;          ///< Window points per canvas unit. [> 0]
    Vector2 size{1280, 720};  ///< Canvas size in units.

    /// The canvas of a window `width` x `height` points (sizes below 1 read as 1).
    static UiCanvas ForWindow(int width, int height);

    /// A window point (top-left origin, y down) as a canvas point (bottom-left origin, y up).
    Vector2 FromWindow(float x, float y) const { return {x / scale, size.y - y / scale}; }
    /// A canvas point as a window point (top-left origin, y down).
    Vector2 ToWindow(Vector2 p) const { return {p.x * scale, (size.y - p.y) * scale}; }
};

}  // namespace engine
