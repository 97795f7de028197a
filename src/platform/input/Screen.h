#pragma once

#include "platform/core/WorldService.h"

namespace engine {

class World;

/// How the device is held; on the desktop it follows the window's shape unless set.
enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// The screen the world is shown on: its size in pixels and its orientation. The window sets
/// the size each frame; headless it keeps the default 1280 x 720 unless a test sets it.
class Screen : public WorldService {
public:
    explicit Screen(World&) {}

    int width() const { return width_; }
    int height() const { return height_; }
    /// Sizes below 1 pixel are raised to 1, so layouts and projections never divide by zero.
    void SetSize(int width, int height);

    /// The orientation set with SetOrientation, or, when none was set, Portrait for a window
    /// taller than wide and LandscapeLeft otherwise.
    ScreenOrientation orientation() const;
    void SetOrientation(ScreenOrientation o) { orientation_ = o; }

private:
    int width_ = 1280;
    int height_ = 720;
    ScreenOrientation orientation_ = ScreenOrientation::Unknown;
};

}  // namespace engine
