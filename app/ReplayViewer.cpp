#include "ReplayViewer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/World.h"
#include "platform/input/Keyboard.h"
#include "platform/render/Window.h"

struct ReplayViewer::State {
    engine::render::Window window;
    /// The viewer's own world: the window's mouse and keys go here, never into the replay's.
    engine::World controls;
    int speed = 1;
    bool paused = false;
    long frame = 0;
    std::chrono::steady_clock::time_point lastDraw = std::chrono::steady_clock::now();
};

ReplayViewer::ReplayViewer() : s_(std::make_unique<State>()) {}
ReplayViewer::~ReplayViewer() = default;

bool ReplayViewer::Open() { return s_->window.Open("Tilechase replay", 1280, 720); }

ReplayWatch ReplayViewer::Watch() {
    return [this](engine::World& world) { return AfterFrame(world); };
}

/// Reads the viewer's keys; false when the viewer is to stop.
bool ReplayViewer::Steer() {
    if (!s_->window.PollEvents(s_->controls)) return false;
    s_->controls.Frame(0);
    engine::Keyboard& keys = s_->controls.Service<engine::Keyboard>();
    if (keys.GetKeyDown(engine::Key::Escape)) return false;
    if (keys.GetKeyDown(engine::Key::Space)) s_->paused = !s_->paused;
    if (keys.GetKeyDown(engine::Key::Up)) s_->speed = std::min(4, s_->speed * 2);
    if (keys.GetKeyDown(engine::Key::Down)) s_->speed = std::max(1, s_->speed / 2);
    return true;
}

bool ReplayViewer::AfterFrame(engine::World& world) {
    // At 2x and 4x only every second or fourth frame is drawn; each drawn frame lasts what the
    // recorded frame lasted, so 1x plays at the recorded pace.
    if (++s_->frame % s_->speed != 0) return true;
    do {
        if (!Steer()) {
            stopped_ = true;
            return false;
        }
        s_->window.Draw(world);
        s_->window.Present();
        const auto due = s_->lastDraw + std::chrono::duration<double>(world.time().unscaledDeltaTime);
        std::this_thread::sleep_until(due);
        s_->lastDraw = std::chrono::steady_clock::now();
    } while (s_->paused);
    return true;
}

bool ReplayViewer::SaveLastFrame(const std::filesystem::path& path) { return s_->window.SaveScreenshot(path); }
