// The real window's sound, written by SDL's "disk" audio driver to a file instead of a device:
// the match music is heard, and nothing clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/Binary.h"
#include "support/TempFolder.h"

namespace {

TEST(WindowSoundTest, TheMatchMusicIsHeardAndNeverClips) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempFolder temp{"sound"};
    const auto raw = temp / "out.raw";
    // Four seconds at 60 frames a second: the fade into the match music takes about one.
    const auto o = testsupport::RunTilechase(
        "--seed 5 --frames 240 --data-dir " + (temp / "data").string(), temp.path(),
        testsupport::WindowEnv("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string()));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("Audio: playing through disk"), std::string::npos) << o.err;

    // 44.1 kHz, 32-bit float, stereo, as the device was opened (the mix is made in float and
    // limited before it leaves).
    const std::string bytes = testsupport::ReadText(raw);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    const std::size_t second = 44100 * 2;
    ASSERT_GT(samples.size(), 2 * second) << "at least two seconds were written";
    float peak = 0;
    std::size_t clipped = 0;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
        clipped += std::fabs(s) >= 1.0f ? 1 : 0;
    }
    double sum = 0;
    for (std::size_t i = samples.size() - second; i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / second);
    EXPECT_GT(rms, 0.02) << "the last second is not silent";
    EXPECT_EQ(clipped, 0u) << "no sample reaches full scale";
    EXPECT_LT(peak, 0.98f);
}

}  // namespace
