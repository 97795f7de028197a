#pragma once

namespace engine {

/// A per-world system (physics, navigation, audio...) created on demand with World::Service<T>().
/// Services live until the world is torn down, after every object is gone.
class WorldService {
public:
    virtual ~WorldService() = default;
    /// After the components' FixedUpdate of each physics step; `dt` is the fixed step.
    virtual void FixedStep(float /*dt*/) {}
    /// Once a frame, after the physics steps and before Update; `dt` is the scaled frame time.
    virtual void FrameStep(float /*dt*/) {}
};

}  // namespace engine
