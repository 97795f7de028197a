/*
 * Checks which backend a world's audio system ends up with. A static opener, set before the world
 * is made, may supply a device; with no opener, or one that returns null, the system plays on the
 * silent backend. The opener is shared by the process, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/World.h"
#include "support/LogCapture.h"

namespace {

using engine::AudioSystem;

/// Restores "no device" after each case, so other tests keep playing silently.
class AudioSystemTest : public ::testing::Test {
protected:
    // One test installs a lambda that refers to its own local counter, so an opener left in place
    // would reach into a dead stack frame.
    void TearDown() override { AudioSystem::SetDeviceOpener(nullptr); }
};

/// A device stand-in that plays silently but says it is a device.
class FakeDevice : public engine::SilentAudioBackend {
public:
    // The name is the only difference from the silent backend, and it is what the test uses to
    // tell which one was chosen.
    std::string_view Name() const override { return "fake device"; }
};

TEST_F(AudioSystemTest, WithoutADeviceOpenerWorldsPlaySilentlyWithoutComplaint) {
    testsupport::LogCapture log;
    engine::World world;
    EXPECT_NE(world.Service<AudioSystem>().silent(), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioSystemTest, ADeviceThatFailsToOpenFallsBackWithOneLogLine) {
    int attempts = 0;
    AudioSystem::SetDeviceOpener([&](std::string& reason) -> std::unique_ptr<engine::AudioBackend> {
        ++attempts;
        // The text set here appears in brackets in the log line checked below.
        reason = "no audio driver";
        return nullptr;
    });
    testsupport::LogCapture log;
    engine::World world;
    auto& audio = world.Service<AudioSystem>();
    ASSERT_NE(audio.silent(), nullptr);
    EXPECT_EQ(audio.backend().Name(), "silent");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "Audio: no sound device (no audio driver); playing silently");

    // Sources keep working on the fallback, and nothing is retried or logged again.
    auto& source = world.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    // 800 samples at 8000 Hz last 0.1 s, which must be longer than the three frames for the source
    // to be still playing.
    source.clip = engine::AudioClip::FromSamples("Beep", 8000, 1, std::vector<std::int16_t>(800, 100));
    source.Play();
    world.RunFrames(3);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AudioSystemTest, AnOpenedDeviceIsWhatSourcesPlayOn) {
    AudioSystem::SetDeviceOpener(
        [](std::string&) -> std::unique_ptr<engine::AudioBackend> { return std::make_unique<FakeDevice>(); });
    engine::World world;
    EXPECT_EQ(world.Service<AudioSystem>().backend().Name(), "fake device");
}

TEST_F(AudioSystemTest, AMissingMixerRoutesAtFullGain) {
    testsupport::LogCapture log;
    engine::World world;
    auto& mixer = world.Service<AudioSystem>().Mixer("Audio/NoSuchMixer");
    // A missing mixer still yields a usable object: it has no groups, so the gain is 1, and no
    // exposed parameters, so SetFloat is refused.
    EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), 1.0f);
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0.2f));
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
