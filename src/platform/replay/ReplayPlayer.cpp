/*
 * Drives a world from stored frames by standing in as its frame tap. Each BeforeFrame call takes
 * the next frame, compares its check if it has one, hands its events to Feed and returns the
 * recorded time. Feed turns an event back into a call on the input, keyboard or screen service, or
 * on the world itself for pauses.
 */
#include "platform/replay/ReplayPlayer.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"

namespace engine {

ReplayPlayer::ReplayPlayer(World& world, const std::vector<ReplayFrame>& frames, StateCheck check)
    : world_(world), frames_(frames), check_(std::move(check)) {
    world_.SetFrameTap(this);
}

// Detaching goes through the world, so the world must outlive the player.
ReplayPlayer::~ReplayPlayer() { world_.SetFrameTap(nullptr); }

void ReplayPlayer::Feed(World& world, const ReplayEvent& e) {
    Input& input = world.Service<Input>();
    Keyboard& keyboard = world.Service<Keyboard>();
    using Kind = ReplayEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown: input.PointerDown(e.position, e.pointerId); break;
        case Kind::PointerMove: input.PointerMove(e.position, e.pointerId); break;
        case Kind::PointerUp: input.PointerUp(e.position, e.pointerId); break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            // A key this build does not know is dropped, as the window drops one.
            if (e.key < 0 || e.key >= static_cast<int>(Key::Count)) break;
            if (e.kind == Kind::KeyDown) keyboard.KeyDown(static_cast<Key>(e.key));
            else keyboard.KeyUp(static_cast<Key>(e.key));
            break;
        case Kind::ScreenSize: world.Service<Screen>().SetSize(e.width, e.height); break;
        case Kind::Pause: world.SetApplicationPaused(true); break;
        case Kind::Resume: world.SetApplicationPaused(false); break;
        case Kind::Count: break;
    }
}

float ReplayPlayer::BeforeFrame(World& world, float realDeltaSeconds) {
    // Past the last frame nothing is fed and the loop's own time passes through.
    if (finished()) return realDeltaSeconds;
    const ReplayFrame& frame = frames_[next_++];
    // Comparing stops at the first mismatch, which freezes lastMatch_ too. next_ has already
    // advanced, so index 0 counts as frame 1: if frames 1, 17 and 33 carry checks and 17 fails,
    // lastMatch_ stays 1 and firstMismatch_ is 17.
    if (frame.check && check_ && !firstMismatch_) {
        if (check_(world) == *frame.check) lastMatch_ = static_cast<long>(next_);
        else firstMismatch_ = static_cast<long>(next_);
    }
    for (const ReplayEvent& e : frame.events) Feed(world, e);
    return frame.seconds;
}

}  // namespace engine
