/*
 * Holds the screen size at one pixel or more per side and takes the orientation from its shape
 * while none is set.
 */
#include "platform/input/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

ScreenOrientation Screen::orientation() const {
    if (orientation_ != ScreenOrientation::Unknown) return orientation_;
    return height_ > width_ ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

}  // namespace engine
