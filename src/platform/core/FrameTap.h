#pragma once

namespace engine {

class World;

/// Sees each frame of a world before it runs, and the application pauses between frames: the
/// seam of a replay recorder (which stores them) and of a replay player (which feeds back what
/// was stored). Installed with World::SetFrameTap; owned by the caller.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    /// Called first thing in World::Frame with the frame's real time, before the clock moves.
    /// Returns the real time the frame runs with (a recorder rounds it to what it stores, so
    /// the recorded run and its replay advance by the same amounts).
    virtual float BeforeFrame(World& world, float realDeltaSeconds) = 0;
    /// Called when the application is paused or resumed, before the components hear of it.
    virtual void ApplicationPaused(World& world, bool paused) = 0;
};

}  // namespace engine
