/*
 * Holds at most one pending request of each kind until the window takes it; without a window,
 * sizes act at once and the others are refused.
 */
#include "platform/ui/DisplayRequests.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/UiCanvas.h"

namespace engine {

bool DisplayRequests::RequestScreenshot(std::string name) {
    if (!windowed) return false;
    screenshot_ = std::move(name);
    return true;
}

// The exchange empties the slot as it reads, so a second call returns nothing until a new request
// arrives.
std::optional<std::string> DisplayRequests::TakeScreenshot() { return std::exchange(screenshot_, std::nullopt); }

void DisplayRequests::RequestSize(int width, int height) {
    // Each side is clamped on its own: 100 x 9000 becomes 320 x 4320.
    const Size size{std::clamp(width, kMinWidth, kMaxWidth), std::clamp(height, kMinHeight, kMaxHeight)};
    if (windowed) {
        size_ = size;
        return;
    }
    // The Screen is given the canvas size, rounded to whole units, rather than the window size.
    const UiCanvas canvas = UiCanvas::ForWindow(size.width, size.height);
    world_.Service<Screen>().SetSize(static_cast<int>(std::lround(canvas.size.x)),
                                     static_cast<int>(std::lround(canvas.size.y)));
}

std::optional<DisplayRequests::Size> DisplayRequests::TakeSize() { return std::exchange(size_, std::nullopt); }

bool DisplayRequests::RequestFullscreen(bool on) {
    if (!windowed) return false;
    fullscreen_ = on;
    return true;
}

std::optional<bool> DisplayRequests::TakeFullscreen() { return std::exchange(fullscreen_, std::nullopt); }

}  // namespace engine
