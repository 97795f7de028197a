#pragma once

namespace engine {

/// Box2D times every phase of its step (b2World::GetProfile) with the system clock, a cost
/// paid on every step although only diagnostics read the figures. This file supplies Box2D's
/// timer so the clock is read only while profiling is asked for; otherwise the profile reads 0.
class Box2dProfiling {
public:
    static void SetEnabled(bool enabled);
    static bool enabled();
};

}  // namespace engine
