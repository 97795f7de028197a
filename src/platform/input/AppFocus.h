#pragma once

namespace engine {

/// Whether the application counts as paused, from what the window reports: it is paused while
/// minimised or without the input focus, as a phone app is while in the background. Minimising
/// usually also takes the focus, so both together are one pause, not two.
class AppFocus {
public:
    /// Each returns true when the paused state changed, so the caller raises the application
    /// pause callback once per change.
    bool SetFocused(bool focused) { return Apply(focused, minimized_); }
    bool SetMinimized(bool minimized) { return Apply(focused_, minimized); }
    bool paused() const { return !focused_ || minimized_; }

private:
    bool Apply(bool focused, bool minimized) {
        const bool was = paused();
        focused_ = focused;
        minimized_ = minimized;
        return paused() != was;
    }

    bool focused_ = true;
    bool minimized_ = false;
};

}  // namespace engine
