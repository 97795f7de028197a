#pragma once

#include <cstdint>

namespace engine {

/// The one process-wide random source. Seed it with InitState for a reproducible run.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Uniform float in [0, 1], both ends included.
    static float Value();
    /// Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [min, max].
    static float Range(float min, float max);
};

}  // namespace engine
