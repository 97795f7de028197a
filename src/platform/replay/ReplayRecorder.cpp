/*
 * Collects changes as they arrive and closes them into a frame when the world is about to run one.
 * The pointer, key and pause callbacks append to pending_ in order of arrival; BeforeFrame moves
 * that list into a new frame, adds the time and sometimes a check, and returns the stored time.
 * The constructor registers the recorder as tap on the world and both input services, and the
 * destructor clears all three.
 */
#include "platform/replay/ReplayRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"

namespace engine {

ReplayRecorder::ReplayRecorder(World& world, StateCheck check, float quantumSeconds)
    : world_(world), check_(std::move(check)), quantum_(quantumSeconds) {
    world_.SetFrameTap(this);
    world_.Service<Input>().SetTap(this);
    world_.Service<Keyboard>().SetTap(this);
}

ReplayRecorder::~ReplayRecorder() {
    world_.SetFrameTap(nullptr);
    // The services are looked up by pointer here, so one that is not found is skipped.
    if (auto* input = world_.FindService<Input>()) input->SetTap(nullptr);
    if (auto* keyboard = world_.FindService<Keyboard>()) keyboard->SetTap(nullptr);
}

float ReplayRecorder::BeforeFrame(World& world, float realDeltaSeconds) {
    const Screen& screen = world.Service<Screen>();
    // The remembered size starts at 0 x 0, so the first frame stores the starting size as an event
    // unless the screen is itself 0 x 0.
    if (screen.width() != screenWidth_ || screen.height() != screenHeight_) {
        screenWidth_ = screen.width(), screenHeight_ = screen.height();
        ReplayEvent resize;
        resize.kind = ReplayEvent::Kind::ScreenSize;
        resize.width = screenWidth_, resize.height = screenHeight_;
        pending_.insert(pending_.begin(), resize);  // the size holds for every change of this frame
    }
    ReplayFrame frame;
    frame.seconds = realDeltaSeconds;
    // With a quantum of 0.25, a time of 0.6 gives 2.4 steps, rounds to 2 and is stored as 0.5.
    if (quantum_ > 0) frame.seconds = static_cast<float>(std::round(realDeltaSeconds / quantum_) * quantum_);
    frame.seconds = std::clamp(frame.seconds, 0.0f, 10.0f);
    frame.events = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied before the next frame's
    // changes arrive.
    pending_.clear();
    // The count is taken before the push, so checks land on indices 0, 16, 32 and so on.
    if (check_ && static_cast<long>(frames_.size()) % kCheckEvery == 0) frame.check = check_(world);
    frames_.push_back(std::move(frame));
    // The world must run with the stored time, not the measured one, or a replay would step
    // differently.
    return frames_.back().seconds;
}

void ReplayRecorder::ApplicationPaused(World&, bool paused) {
    ReplayEvent e;
    e.kind = paused ? ReplayEvent::Kind::Pause : ReplayEvent::Kind::Resume;
    pending_.push_back(e);
}

void ReplayRecorder::PointerFed(Pointer change, Vector2 position, std::int64_t pointerId) {
    if (pointerId == Input::kSteering) return;
    ReplayEvent e;
    e.kind = change == Pointer::Down ? ReplayEvent::Kind::PointerDown
             : change == Pointer::Up ? ReplayEvent::Kind::PointerUp
                                     : ReplayEvent::Kind::PointerMove;
    e.position = position;
    e.pointerId = pointerId;
    pending_.push_back(e);
}

void ReplayRecorder::KeyFed(Key key, bool down) {
    ReplayEvent e;
    e.kind = down ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
    e.key = static_cast<int>(key);
    pending_.push_back(e);
}

}  // namespace engine
