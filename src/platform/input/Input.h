#pragma once

#include <cstdint>
#include <deque>

#include "platform/core/WorldService.h"
#include "platform/input/InputTap.h"
#include "platform/math/Vector2.h"

namespace engine {

class World;

/// The pointer: the primary touch, or the left mouse button. Positions are screen pixels with
/// the origin at the bottom-left corner and y up.
///
/// The window (or a test) feeds pointer changes between frames; each change shows in the next
/// frame the world runs, and every press and release gets a frame of its own: a press and a
/// release fed before one frame show as "down" (and held) in that frame and "up" in the next,
/// so no tap is lost. Queries answer for the frame world.time().frameCount, whatever the
/// phase (FixedUpdate, Update) asks; between frames they answer for the frame just run.
///
/// The first pointer to go down becomes the primary one; other pointers (more fingers) are
/// ignored until it goes up. Mouse moves without a button held move the position only.
class Input : public WorldService {
public:
    /// Pointer id of the mouse; touches use their own (non-negative) finger ids.
    static constexpr std::int64_t kMouse = -1;
    /// Pointer id of a virtual finger that steers but presses no widget (the keyboard's drag).
    static constexpr std::int64_t kSteering = -2;

    explicit Input(World& world) : world_(world) {}

    /// The pointer went down in this frame.
    bool GetPointerDown();
    /// The pointer is down in this frame, including the frame it went down in.
    bool GetPointer();
    /// The pointer went up in this frame.
    bool GetPointerUp();
    /// Where the pointer is (or was last), in pixels.
    Vector2 pointerPosition();
    /// Id of the pointer this frame's state comes from (the last one down).
    std::int64_t pointerId();

    // Feed, from the window's events or a test. Ignored when they do not concern the primary pointer.
    void PointerDown(Vector2 position, std::int64_t pointerId = kMouse);
    void PointerMove(Vector2 position, std::int64_t pointerId = kMouse);
    void PointerUp(Vector2 position, std::int64_t pointerId = kMouse);
    /// Hears every change accepted from now on (a replay recorder); null for none.
    void SetTap(InputTap* tap) { tap_ = tap; }

private:
    enum class Kind { Down, Move, Up };
    struct Change {
        long frame;
        Kind kind;
        Vector2 position;
        std::int64_t pointerId;
    };
    struct State {
        bool held = false;
        bool down = false;
        bool up = false;
        Vector2 position;
        std::int64_t pointerId = kMouse;
    };
    /// The pointer's state in the current frame, folding in the changes that reached it.
    const State& Current();
    long NextFrame() const;

    World& world_;
    std::deque<Change> changes_;  ///< fed, not yet folded into `settled_`
    State settled_;
    long settledFrame_ = -1;
    // Feed-side view: what the pointer will be once every fed change has shown.
    bool fedHeld_ = false;
    std::int64_t primary_ = 0;
    long lastTransitionFrame_ = 0;
    InputTap* tap_ = nullptr;
};

}  // namespace engine
