#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/resources/Resources.h"

namespace {

struct Stats {
    double peak = 0, rms = 0;
    double seam = 0;         ///< Jump from the last sample back to the first.
    double typicalStep = 0;  ///< 99th percentile of the jump between neighbouring samples.
    double edge = 0;         ///< Jump from silence into the first sample or out of the last.
};

Stats Measure(const engine::AudioClip& clip) {
    const auto& s = clip.samples();
    Stats st;
    std::vector<double> steps;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double v = s[i] / 32768.0;
        st.peak = std::max(st.peak, std::abs(v));
        st.rms += v * v;
        if (i) steps.push_back(std::abs(s[i] - s[i - 1]) / 32768.0);
    }
    st.rms = std::sqrt(st.rms / static_cast<double>(s.size()));
    std::sort(steps.begin(), steps.end());
    st.typicalStep = steps[steps.size() * 99 / 100];
    st.seam = std::abs(s.back() - s.front()) / 32768.0;
    st.edge = std::max(std::abs(s.front()), std::abs(s.back())) / 32768.0;
    return st;
}

// Every packaged sound: it must decode, be heard (not silent), leave headroom (not clipped),
// stay short, and join without a click: loops across their seam, one-shots at both ends.
TEST(PackagedSoundsTest, EverySoundIsAudibleUnclippedShortAndClickFree) {
    struct Case {
        const char* path;
        bool loop;
        double maxSeconds;
    } cases[] = {
        {"Audio/Music/MenusMusic", true, 30},
        {"Audio/Music/GamePlayMusic", true, 30},
        {"Audio/SFX/SplashScreen", false, 3},
        {"Audio/SFX/LevelComplete", false, 3},
        {"Audio/SFX/LevelFailed", false, 3},
        {"Audio/SFX/ButtonPress", false, 0.2},
        {"Audio/SFX/CountDown", false, 4.5},
        {"Audio/SFX/VirtualItemPurchase", false, 1.5},
        {"Audio/SFX/CurrencyItemPurchase", false, 0.4},
        {"Audio/Characters/GameWinRunner", false, 2},
        {"Audio/Characters/GameOverRunner", false, 2},
        {"Audio/Characters/GameWinNeighbor", false, 2},
        {"Audio/Characters/GameOverNeighbor", false, 2},
    };
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = engine::AudioClip::Load(c.path);
        ASSERT_TRUE(clip);
        EXPECT_LE(clip->lengthSeconds(), c.maxSeconds);
        const Stats st = Measure(*clip);
        EXPECT_GT(st.rms, 0.05);
        EXPECT_GT(st.peak, 0.4);
        EXPECT_LT(st.peak, 0.95);
        if (c.loop) EXPECT_LT(st.seam, st.typicalStep) << "the loop clicks where it joins";
        else EXPECT_LT(st.edge, 0.03) << "the sound starts or ends with a click";
    }
}

}  // namespace
