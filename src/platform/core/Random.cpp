/*
 * Draws floats and integers from one shared 64-bit Mersenne Twister.
 */
#include "platform/core/Random.h"

#include <random>

namespace engine {
namespace {
// The seed is fixed, so runs repeat the same sequence until InitState reseeds.
std::mt19937_64& Generator() {
    static std::mt19937_64 gen{0x7117ec4a5e};
    return gen;
}
// 24 random bits: exact in a float.
std::uint32_t Bits24() { return static_cast<std::uint32_t>(Generator()() >> 40); }
}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

// Dividing by 16777215, the largest draw, makes 1 reachable.
float Random::Value() { return static_cast<float>(Bits24()) / static_cast<float>((1u << 24) - 1); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first: the full int range spans 4294967295, too large for int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Generator()() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
