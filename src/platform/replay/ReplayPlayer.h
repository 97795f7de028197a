#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/FrameTap.h"
#include "platform/replay/ReplayFrame.h"

namespace engine {

class World;

/// Plays recorded frames back into a world: before each frame it feeds that frame's changes
/// through the same input services the run used and runs the frame with its recorded time,
/// whatever time the loop passes in. Compares the stored state checks on the way.
class ReplayPlayer : public FrameTap {
public:
    using StateCheck = std::function<std::uint32_t(World&)>;

    /// `frames` must outlive the player.
    ReplayPlayer(World& world, const std::vector<ReplayFrame>& frames, StateCheck check);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Every recorded frame has been played.
    bool finished() const { return next_ >= frames_.size(); }
    /// Frames played so far.
    long played() const { return static_cast<long>(next_); }
    /// The first frame (counted from 1) whose stored check this run did not match, if any.
    std::optional<long> firstMismatch() const { return firstMismatch_; }
    /// The last frame (from 1) whose check matched before that.
    long lastMatch() const { return lastMatch_; }

    float BeforeFrame(World& world, float realDeltaSeconds) override;
    void ApplicationPaused(World&, bool) override {}

private:
    void Feed(World& world, const ReplayEvent& e);

    World& world_;
    const std::vector<ReplayFrame>& frames_;
    StateCheck check_;
    std::size_t next_ = 0;
    std::optional<long> firstMismatch_;
    long lastMatch_ = 0;
};

}  // namespace engine
