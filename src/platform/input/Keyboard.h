#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/core/WorldService.h"
#include "platform/input/InputTap.h"

namespace engine {

class World;

/// Keys the game listens to on a desktop. A gamepad feeds the same keys (the window maps its
/// D-pad to the arrows, A to Return, B to Escape and Start to Start); Shift is either shift key.
enum class Key { Escape, Return, Space, Up, Down, Left, Right, W, A, S, D, Tab, Shift, Start, Count };

/// The key named as in the enumeration ("Escape", "W"), or none.
std::optional<Key> KeyNamed(std::string_view name);

/// The keyboard, fed by the window (or a test) between frames, read by the game during them.
///
/// As with the pointer, each press and release shows in the next frame the world runs and gets
/// a frame of its own: a key pressed and released before one frame reads "down" (and held) in
/// that frame and "up" in the next, so no tap is lost. Key repeats from the system are not
/// presses; the window drops them.
class Keyboard : public WorldService {
public:
    explicit Keyboard(World& world) : world_(world) {}

    /// The key went down in this frame.
    bool GetKeyDown(Key key);
    /// The key is held in this frame, including the frame it went down in.
    bool GetKey(Key key);
    /// The key went up in this frame.
    bool GetKeyUp(Key key);
    /// The key went down in this frame and nothing took this press yet; takes it. So one press
    /// acts once, though several listeners (the focus, a screen's shortcut) wait for the key.
    bool TakeKeyDown(Key key);

    // Feed. A press of a held key, or a release of a key that is up, is ignored.
    void KeyDown(Key key);
    void KeyUp(Key key);
    /// Releases every held key (the window lost the focus, so releases would not arrive).
    void ReleaseAll();
    /// Hears every press and release accepted from now on (a replay recorder); null for none.
    void SetTap(InputTap* tap) { tap_ = tap; }

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    struct Change {
        long frame;
        Key key;
        bool down;
    };
    struct State {
        bool held = false, down = false, up = false;
    };
    const State& Current(Key key);
    void Feed(Key key, bool down);

    World& world_;
    std::deque<Change> changes_;
    std::array<State, kKeys> settled_{};
    long settledFrame_ = -1;
    std::array<bool, kKeys> fedHeld_{};
    std::array<long, kKeys> lastTransition_{};
    std::array<long, kKeys> takenFrame_ = MakeUntaken();
    static std::array<long, kKeys> MakeUntaken() {
        std::array<long, kKeys> a{};
        a.fill(-1);
        return a;
    }
    InputTap* tap_ = nullptr;
};

}  // namespace engine
