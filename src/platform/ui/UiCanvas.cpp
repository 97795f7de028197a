/*
 * Derives the canvas from the window's height: 1920 x 1080 gives scale 1.5 and size 1280 x 720.
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>

namespace engine {

UiCanvas UiCanvas::ForWindow(int width, int height) {
    // A height of 0 would make the scale 0 and the width below a division by zero.
    const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    UiCanvas c;
    c.scale = h / kReferenceHeight;
    c.size = {w / c.scale, kReferenceHeight};
    return c;
}

}  // namespace engine
