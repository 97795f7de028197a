#pragma once

#include <cstddef>

namespace engine {

/// The master bus's peak limiter: every effect and the music add up on one bus, and a catch
/// stacks several clips that each peak near full scale. The limiter keeps every sample of the
/// sum within kCeiling, so nothing clips at the device.
///
/// It looks at each frame (all channels at one instant) as it comes: a frame louder than the
/// ceiling lowers the gain at once to just fit it, and the gain recovers towards 1 with the
/// release time, so the loud moment is turned down as a whole instead of having its tops cut
/// off. Quiet passages pass untouched (the gain is 1).
class MasterLimiter {
public:
    /// Highest sample magnitude the bus lets out, a fraction of full scale (about -0.3 dBFS).
    static constexpr float kCeiling = 0.966f;

    /// `sampleRate` frames per second [> 0]; `releaseSeconds` for the gain to recover about
    /// two thirds of the way back to 1 [> 0].
    explicit MasterLimiter(int sampleRate, float releaseSeconds = 0.2f);

    /// Limits `frames` frames of `channels` interleaved float samples in place.
    void Process(float* samples, std::size_t frames, int channels);

    /// The gain applied to the last frame (1: untouched).
    float gain() const { return gain_; }

private:
    float gain_ = 1;
    float recovery_;  ///< share of the gap to 1 the gain closes per frame
};

}  // namespace engine
