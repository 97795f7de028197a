/*
 * Queues pointer changes stamped with the frame they are to show in, and folds the due ones into
 * one settled state at the first query of a frame. The feeding side keeps its own held flag and
 * primary id, which run ahead of what queries see. Stamps do not decrease along the queue while
 * frameCount does not, so folding can stop at the first change not yet due.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

long Input::NextFrame() const { return world_.time().frameCount + 1; }

void Input::PointerDown(Vector2 position, std::int64_t pointerId) {
    if (fedHeld_) return;  // a second finger, or a press the window already saw
    fedHeld_ = true;
    primary_ = pointerId;
    // With frameCount 10, a press gets frame 11 and a release fed straight after it gets max(11,
    // 12) = 12.
    lastTransitionFrame_ = std::max(NextFrame(), lastTransitionFrame_ + 1);
    changes_.push_back({lastTransitionFrame_, Kind::Down, position, pointerId});
    if (tap_) tap_->PointerFed(InputTap::Pointer::Down, position, pointerId);
}

void Input::PointerMove(Vector2 position, std::int64_t pointerId) {
    if (fedHeld_ ? pointerId != primary_ : pointerId != kMouse) return;
    // A move may share a frame with a transition but must not be stamped before it: after a
    // release stamped 12, a move fed at frameCount 10 also gets 12.
    changes_.push_back({std::max(NextFrame(), lastTransitionFrame_), Kind::Move, position, pointerId});
    if (tap_) tap_->PointerFed(InputTap::Pointer::Move, position, pointerId);
}

void Input::PointerUp(Vector2 position, std::int64_t pointerId) {
    if (!fedHeld_ || pointerId != primary_) return;
    fedHeld_ = false;
    lastTransitionFrame_ = std::max(NextFrame(), lastTransitionFrame_ + 1);
    changes_.push_back({lastTransitionFrame_, Kind::Up, position, pointerId});
    if (tap_) tap_->PointerFed(InputTap::Pointer::Up, position, pointerId);
}

const Input::State& Input::Current() {
    const long frame = world_.time().frameCount;
    // Later queries in the same frame reuse the state, so the down and up flags hold for the whole
    // frame.
    if (frame == settledFrame_) return settled_;
    settledFrame_ = frame;
    settled_.down = settled_.up = false;
    while (!changes_.empty() && changes_.front().frame <= frame) {
        const Change c = changes_.front();
        changes_.pop_front();
        settled_.position = c.position;
        settled_.pointerId = c.pointerId;
        // Transitions of earlier frames only leave their lasting effect (held or not).
        if (c.kind == Kind::Down) {
            settled_.held = true;
            // A press stamped 11 but first folded in frame 12 sets held without reporting down.
            settled_.down = c.frame == frame;
            settled_.up = false;
        } else if (c.kind == Kind::Up) {
            settled_.held = false;
            settled_.up = c.frame == frame;
            settled_.down = false;
        }
    }
    return settled_;
}

bool Input::GetPointerDown() { return Current().down; }
bool Input::GetPointer() { return Current().held; }
bool Input::GetPointerUp() { return Current().up; }
Vector2 Input::pointerPosition() { return Current().position; }
std::int64_t Input::pointerId() { return Current().pointerId; }

}  // namespace engine
