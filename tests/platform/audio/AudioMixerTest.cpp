/*
 * Builds mixers from JSON text and checks the way from an exposed parameter to the gain of its
 * group. SetFloat finds the group through the exposed name and stores a clamped value, which
 * GetFloat and GroupGain then both report. Lookups that find nothing and entries that cannot be
 * used fall back to full gain or are refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "support/LogCapture.h"

namespace {

engine::AudioMixer GameMixer() {
    return engine::AudioMixer::FromJson(engine::Json::parse(R"({
        "groups": {"Music": {"volume": 1}, "SFX": {"volume": 0.5}},
        "exposed": {"MusicVolume": "Music", "SFXVolume": "SFX"}})"),
                                        "GameMixer");
}

TEST(AudioMixerTest, ExposedParametersAreGroupGainsClampedToUnitRange) {
    // The last two fields are the gains of both groups after the call, so a write to the wrong
    // group shows up. Rows that are refused keep the starting gains, 1 and 0.5.
    struct Case {
        const char* parameter;
        float value;
        bool accepted;
        float music, sfx;
    } cases[] = {
        {"MusicVolume", 0.3f, true, 0.3f, 0.5f},   {"SFXVolume", 0.0f, true, 1.0f, 0.0f},
        {"MusicVolume", 1.5f, true, 1.0f, 0.5f},   {"SFXVolume", -2.0f, true, 1.0f, 0.0f},
        {"MasterVolume", 0.2f, false, 1.0f, 0.5f}, {"MusicVolume", NAN, false, 1.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " = " << c.value);
        // A new mixer for each row keeps an earlier value from leaking into the next.
        auto mixer = GameMixer();
        EXPECT_EQ(mixer.SetFloat(c.parameter, c.value), c.accepted);
        EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), c.music);
        EXPECT_FLOAT_EQ(mixer.GroupGain("SFX"), c.sfx);
        float read = -1;
        if (c.accepted) {
            ASSERT_TRUE(mixer.GetFloat(c.parameter, read));
            // Reads back the stored value, not the requested one: 1.5 comes back as 1.
            EXPECT_FLOAT_EQ(read, mixer.GroupGain(c.parameter[0] == 'M' ? "Music" : "SFX"));
        }
    }
}

TEST(AudioMixerTest, UnknownParametersAndGroupsReadSafely) {
    auto mixer = GameMixer();
    float value = 0.7f;
    EXPECT_FALSE(mixer.GetFloat("Nothing", value));
    // A failed read leaves the caller's variable as it was, so a default set beforehand survives.
    EXPECT_FLOAT_EQ(value, 0.7f);
    EXPECT_FLOAT_EQ(mixer.GroupGain("Voices"), 1.0f);
    EXPECT_EQ(mixer.ExposedParameters(), (std::vector<std::string>{"MusicVolume", "SFXVolume"}));
}

TEST(AudioMixerTest, MalformedEntriesAreLeftOutWithAWarning) {
    testsupport::LogCapture log;
    auto mixer = engine::AudioMixer::FromJson(engine::Json::parse(R"({
        "groups": {"Music": {"volume": "loud"}, "SFX": 3},
        "exposed": {"MusicVolume": "Music", "Ghost": "Nowhere", "Bad": 4}})"),
                                              "Broken");
    // Groups with unusable settings still exist, whereas exposed names that lead to no group are
    // dropped.
    EXPECT_TRUE(mixer.HasGroup("Music"));
    EXPECT_TRUE(mixer.HasGroup("SFX"));
    EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), 1.0f);
    EXPECT_EQ(mixer.ExposedParameters(), (std::vector<std::string>{"MusicVolume"}));
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
