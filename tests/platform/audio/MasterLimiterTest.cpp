// The master bus's limiter: quiet mixes pass untouched, loud ones never leave the ceiling.

#include "platform/audio/MasterLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using engine::MasterLimiter;

namespace {

/// Stereo frames of a sine at `amplitude`, `seconds` long at 44.1 kHz.
std::vector<float> Sine(float amplitude, float seconds) {
    // Samples are interleaved, with the right channel the negative of the left, so both channels
    // have the same peak. One second gives 44100 frames, or 88200 floats.
    std::vector<float> out;
    const int frames = static_cast<int>(seconds * 44100);
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(2 * 3.14159265f * 440 * static_cast<float>(i) / 44100);
        out.push_back(v);
        out.push_back(-v);
    }
    return out;
}

// The start index counts floats, not frames.
float Peak(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

}  // namespace

TEST(MasterLimiterTest, KeepsEveryMixWithinTheCeilingAndLeavesQuietOnesAlone) {
    struct Case {
        const char* name;
        float amplitude;  // of the summed mix
        bool touched;
    };
    for (const Case c : {Case{"quiet", 0.5f, false}, Case{"just under", 0.95f, false},
                         Case{"three clips at 0.8 added up", 2.4f, true}, Case{"far over", 12.0f, true}}) {
        SCOPED_TRACE(c.name);
        MasterLimiter limiter(44100);
        std::vector<float> mix = Sine(c.amplitude, 0.35f);
        const std::vector<float> before = mix;
        // Process takes a frame count, so the number of floats is halved for stereo.
        limiter.Process(mix.data(), mix.size() / 2, 2);
        EXPECT_LE(Peak(mix), MasterLimiter::kCeiling);
        if (!c.touched) {
            // Exact equality on floats: a mix under the ceiling must come out bit for bit, not
            // merely multiplied by a gain close to 1.
            EXPECT_EQ(mix, before);
        } else {
            // Turned down whole, not cut flat: after the first peak the wave keeps its shape.
            EXPECT_GT(Peak(mix, mix.size() / 2), MasterLimiter::kCeiling * 0.9f);
            // Output over input is the gain applied at that one sample, while gain() is the value
            // at the end of the block. They agree only if the gain has settled; clipping the peaks
            // would leave samples away from the peak unscaled and fail here.
            const std::size_t i = mix.size() / 2 + 10;
            EXPECT_NEAR(mix[i] / before[i], limiter.gain(), 0.01f);
        }
    }
}

TEST(MasterLimiterTest, TheGainComesBackAfterALoudMomentAndBadSamplesComeOutSilent) {
    // The second argument is the release time, 0.2 s, so the quiet second further down spans five
    // of them.
    MasterLimiter limiter(44100, 0.2f);
    std::vector<float> loud = Sine(3.0f, 0.05f);
    limiter.Process(loud.data(), loud.size() / 2, 2);
    // Bringing a peak of 3 down to 1 takes a gain of about 0.333, hence the bound just above it.
    EXPECT_LT(limiter.gain(), 0.34f);
    std::vector<float> quiet = Sine(0.2f, 1.0f);
    limiter.Process(quiet.data(), quiet.size() / 2, 2);
    EXPECT_GT(limiter.gain(), 0.99f) << "five release times later the gain is back";

    float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.5f, -0.5f};
    limiter.Process(bad, 2, 2);
    EXPECT_EQ(bad[0], 0.0f);
    EXPECT_EQ(bad[1], 0.0f);
    // The ordinary frame after the bad one shows that the NaN has not spread into the gain; a NaN
    // here would fail the comparison.
    EXPECT_LE(std::fabs(bad[2]), MasterLimiter::kCeiling);
}
