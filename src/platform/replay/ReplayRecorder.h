#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/FrameTap.h"
#include "platform/input/InputTap.h"
#include "platform/replay/ReplayFrame.h"

namespace engine {

class World;

/// Records a world's run from the moment it is attached: each frame's real time and, before
/// it, every pointer and key change the input services accepted, screen resizes and pauses.
/// That is what a run is made of besides its seed, so feeding it back (ReplayPlayer) into a
/// world built the same way plays the same run.
///
/// The keyboard's steering finger (Input::kSteering) is not stored: the keyboard drag makes it
/// from the keys, which are stored, and makes it again on replay.
class ReplayRecorder : public FrameTap, public InputTap {
public:
    /// A check of the game's state, stored every `kCheckEvery` frames (none: no checks).
    using StateCheck = std::function<std::uint32_t(World&)>;
    static constexpr long kCheckEvery = 16;

    /// `quantumSeconds` > 0 rounds each frame's time to a multiple of it before the frame runs
    /// (the window's measured times, so they pack small); 0 keeps them exact (fixed frame times).
    ReplayRecorder(World& world, StateCheck check, float quantumSeconds = 0);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Every frame recorded so far; what was fed since the last frame goes with the next one.
    const std::vector<ReplayFrame>& frames() const { return frames_; }

    float BeforeFrame(World& world, float realDeltaSeconds) override;
    void ApplicationPaused(World& world, bool paused) override;
    void PointerFed(Pointer change, Vector2 position, std::int64_t pointerId) override;
    void KeyFed(Key key, bool down) override;

private:
    World& world_;
    StateCheck check_;
    float quantum_;
    std::vector<ReplayFrame> frames_;
    std::vector<ReplayEvent> pending_;
    int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace engine
