#pragma once

namespace engine {

/// Frame timing of one world. All values in seconds.
struct Time {
    /// Scale applied to game time; 0 stops the fixed steps and game-time waits. [Limit: >= 0]
    float timeScale = 1.0f;
    /// Scaled time of the current frame; inside FixedUpdate and contact handlers it is the fixed step.
    float deltaTime = 0.0f;
    /// Real time of the current frame, whatever the scale.
    float unscaledDeltaTime = 0.0f;
    /// Scaled time between physics steps.
    float fixedDeltaTime = 0.02f;
    /// Longest scaled frame time fed to the fixed-step accumulator, so a stall does not
    /// turn into a burst of steps.
    float maximumDeltaTime = 0.1f;
    /// Scaled game time since the world started.
    double time = 0.0;
    /// Real time since the world started.
    double unscaledTime = 0.0;
    /// Frames begun since the world started.
    long frameCount = 0;
    /// Frames per second the windowed loop aims for; -1 lets it run as fast as it can.
    int targetFrameRate = -1;
};

}  // namespace engine
