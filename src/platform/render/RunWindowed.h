#pragma once

#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace engine::render {

/// How RunWindowed runs.
struct WindowOptions {
    std::string title = "Tilechase";
    /// Window size in points. [Limit: >= 1]
    int width = 1280;
    int height = 720;
    /// Stop after this many frames; 0 runs until the window is closed.
    int maxFrames = 0;
    /// Write a PNG of frame number `screenshotAfterFrames` (1 = the first) to `screenshotPath`;
    /// 0 takes none.
    int screenshotAfterFrames = 0;
    std::filesystem::path screenshotPath = "screenshot.png";
    /// Frames per second to aim for; -1 follows world.time().targetFrameRate (and, when that is
    /// -1 too, the display's refresh through vsync).
    int targetFrameRate = -1;
    /// When > 0, every frame advances the world by exactly this many seconds and is not paced,
    /// so frame N of a seeded run is the same picture on any machine (screenshot runs).
    float fixedFrameSeconds = 0;
};

/// Opens the window and runs the world until the window is closed, the game asks to quit
/// (Application::RequestQuit) or maxFrames is reached:
/// each frame polls events, runs world.Frame with the measured real frame time, draws, takes
/// the screenshot when due, presents, and waits for the target frame rate.
/// Returns 0, or 1 when the window cannot be opened or the screenshot cannot be written.
int RunWindowed(World& world, const WindowOptions& options);

class Window;
/// As above, on a window the caller has opened already (so it can tell "no window" apart
/// before building its world). Returns 0, or 1 when the screenshot cannot be written.
int RunWindowed(World& world, Window& window, const WindowOptions& options);

}  // namespace engine::render
