#pragma once

namespace engine {

/// When a world service steps within a frame. World runs the services' FixedStep and FrameStep
/// in this order, whatever order the services were created in, so a run replays the same way
/// whether the window, a test or a game object asked for a service first.
enum class ServicePhase {
    Passive,     ///< never steps (input, screen, scenes, the layer matrix)
    Physics,     ///< FixedStep: the physics step and its contact handlers
    UiEvents,    ///< FrameStep: the pointer becomes widget presses, before anything moves
    Navigation,  ///< FrameStep: the crowd moves the agents
    Animation,   ///< FrameStep: animators advance, after the agents moved
    Delivery,    ///< FrameStep: web requests and the platform SDK sandboxes deliver their answers
    SceneLoads,  ///< FrameStep: background scene loads advance (and may replace the scene)
    Audio,       ///< FrameStep: sounds follow their sources and the mixers, last
};

/// A per-world system (physics, navigation, audio...) created on demand with World::Service<T>().
/// Services live until the world is torn down, after every object is gone; they are destroyed in
/// the reverse of the order they were created in.
///
/// A service that overrides FixedStep or FrameStep declares its phase by hiding kPhase:
///   static constexpr ServicePhase kPhase = ServicePhase::Navigation;
/// World::Service refuses (at compile time) a stepping service that keeps Passive.
class WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::Passive;

    virtual ~WorldService() = default;
    /// After the components' FixedUpdate of each physics step; `dt` is the fixed step.
    virtual void FixedStep(float /*dt*/) {}
    /// Once a frame, after the physics steps and before Update; `dt` is the scaled frame time.
    virtual void FrameStep(float /*dt*/) {}
};

}  // namespace engine
