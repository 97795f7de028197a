#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "MatchReplay.h"

namespace engine::render {
class Window;
}

/// Shows a replay in the window as it plays: each replayed frame is drawn, at 1x, 2x or 4x
/// (Up and Down change the speed) and paused with Space; Escape or closing the window stops
/// it. The window's own mouse and keys steer the viewer only; the replay is fed what was
/// recorded. One per process (it owns the window).
class ReplayViewer {
public:
    ReplayViewer();
    ~ReplayViewer();

    /// Opens the window; false when none can be opened.
    bool Open();
    /// The watch to hand to PlayMatchReplay / PlayGameReplay.
    ReplayWatch Watch();
    /// Writes the last drawn frame as PNG (--screenshot). False when it cannot.
    bool SaveLastFrame(const std::filesystem::path& path);
    /// True when the viewer stopped the replay before its end (window closed, Escape).
    bool stopped() const { return stopped_; }

private:
    bool AfterFrame(engine::World& world);
    bool Steer();

    struct State;
    std::unique_ptr<State> s_;
    bool stopped_ = false;
};
