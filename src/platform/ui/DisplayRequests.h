#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/WorldService.h"

namespace engine {

class World;

/// What a UI script asks of the display: a screenshot of the next drawn frame, a new window
/// size, fullscreen on or off. The window takes the requests (it sets `windowed`); headless a size is applied to the
/// Screen straight away, as the window's canvas would be, and a screenshot is refused.
class DisplayRequests : public WorldService {
public:
    explicit DisplayRequests(World& world) : world_(world) {}

    /// Smallest and largest window a script may ask for, in points.
    static constexpr int kMinWidth = 320, kMinHeight = 240, kMaxWidth = 7680, kMaxHeight = 4320;

    /// True once a window takes the requests.
    bool windowed = false;
    /// Where screenshots are written ("NAME-WxH.png"). Empty: the working folder.
    std::filesystem::path screenshotFolder;

    /// Asks for a PNG of the next drawn frame named after `name` and the window's size; an
    /// earlier request not taken yet is replaced. False headless (no picture to take).
    bool RequestScreenshot(std::string name);
    /// The pending screenshot's name, taken (so it is written once).
    std::optional<std::string> TakeScreenshot();

    struct Size {
        int width = 0, height = 0;
    };
    /// Asks for a window of `width` x `height` points (clamped to the limits). Headless the
    /// Screen takes the canvas size of such a window at once.
    void RequestSize(int width, int height);
    std::optional<Size> TakeSize();

    /// Asks the window to go fullscreen on the desktop (`on`) or back to its window, as F11
    /// does. False headless (there is no desktop to fill).
    bool RequestFullscreen(bool on);
    std::optional<bool> TakeFullscreen();

private:
    World& world_;
    std::optional<std::string> screenshot_;
    std::optional<Size> size_;
    std::optional<bool> fullscreen_;
};

}  // namespace engine
