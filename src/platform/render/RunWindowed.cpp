#include "platform/render/RunWindowed.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/links/Links.h"
#include "platform/render/Window.h"
#include "platform/ui/DisplayRequests.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"

namespace engine::render {
namespace {

using Clock = std::chrono::steady_clock;

/// The real time a frame took. A long stall is passed on as it was: the world itself caps how
/// much game time one frame may advance (Time::maximumDeltaTime).
float MeasuredSeconds(Clock::time_point from, Clock::time_point to) {
    return std::max(std::chrono::duration<float>(to - from).count(), 0.0f);
}

/// A script's screenshot of the frame just drawn, as NAME-WxH.png in the requests' folder.
bool TakeRequestedScreenshot(DisplayRequests& requests, const Window& window) {
    const std::optional<std::string> name = requests.TakeScreenshot();
    if (!name) return true;
    const std::string file = *name + "-" + std::to_string(window.width()) + "x" + std::to_string(window.height()) +
                             ".png";
    return window.SaveScreenshot(requests.screenshotFolder / file);
}

}  // namespace

int RunWindowed(World& world, const WindowOptions& options) {
    Window window;
    if (!window.Open(options.title, std::max(options.width, 1), std::max(options.height, 1))) return 1;
    return RunWindowed(world, window, options);
}

int RunWindowed(World& world, Window& window, const WindowOptions& options) {
    world.Service<UiPointer>();  // UI presses are dispatched from the first frame on
    DisplayRequests& requests = world.Service<DisplayRequests>();
    requests.windowed = true;
    world.Service<UiFocus>();    // and keys move the focus and press what it is on
    int status = 0;
    auto last = Clock::now();
    float frameSeconds = 1.0f / 60.0f;  // the first frame has nothing to measure
    for (int frame = 1; options.maxFrames <= 0 || frame <= options.maxFrames; ++frame) {
        // 1. Input in; 2. the world's frame; 3. draw; 4. screenshot before the buffers swap.
        if (const auto size = requests.TakeSize()) window.Resize(size->width, size->height);
        if (const auto full = requests.TakeFullscreen()) window.SetFullscreen(*full);
        if (!window.PollEvents(world) || Application::quitRequested()) break;
        Links::Poll();  // a link the desktop could not open is told to the game in this frame
        world.Frame(options.fixedFrameSeconds > 0 ? options.fixedFrameSeconds : frameSeconds);
        window.Draw(world);
        if (frame == options.screenshotAfterFrames && !window.SaveScreenshot(options.screenshotPath)) status = 1;
        if (!TakeRequestedScreenshot(requests, window)) status = 1;
        window.Present();
        // 5. Pace to the target frame rate, then measure the whole frame.
        const int target = options.targetFrameRate > 0 ? options.targetFrameRate : world.time().targetFrameRate;
        if (target > 0 && options.fixedFrameSeconds <= 0)
            std::this_thread::sleep_until(last + std::chrono::duration<double>(1.0 / target));
        const auto now = Clock::now();
        frameSeconds = MeasuredSeconds(last, now);
        last = now;
    }
    window.Close();
    return status;
}

}  // namespace engine::render
