/*
 * Limits audio in place with a single gain that carries over between calls, so splitting a stream
 * into blocks at frame boundaries does not change the result.
 */
#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MasterLimiter::MasterLimiter(int sampleRate, float releaseSeconds)
    : recovery_(1.0f - std::exp(-1.0f / (std::max(1, sampleRate) * std::max(releaseSeconds, 1e-4f)))) {}

void MasterLimiter::Process(float* samples, std::size_t frames, int channels) {
    if (!samples || channels <= 0) return;
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * static_cast<std::size_t>(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) {
            const float v = std::fabs(frame[c]);
            // Non-finite samples are left out of the peak, so they cannot spoil the gain; they
            // come out as 0.
            peak = std::isfinite(v) ? std::max(peak, v) : peak;
        }
        gain_ += (1.0f - gain_) * recovery_;
        // Tested after the recovery step, so the raised gain still fits this frame: a peak of
        // 1.932 caps it at 0.5.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        for (int c = 0; c < channels; ++c)
            frame[c] = std::isfinite(frame[c]) ? std::clamp(frame[c] * gain_, -kCeiling, kCeiling) : 0.0f;
    }
}

}  // namespace engine
