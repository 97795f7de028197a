/*
 * Drives AudioSource components in a headless world and reads the outcome from the silent backend,
 * which keeps a record of each voice. A source starts voices through the world's audio system, and
 * the tests advance time with Frames or Seconds before looking at position, levels and state.
 * Ended voices can still be looked up, which lets a test tell a stopped voice from one that never
 * started.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/ComponentTypes.h"
#include "platform/resources/Resources.h"
#include "support/LogCapture.h"

namespace {

using engine::AudioSource;
using testsupport::AudioWorld;

class AudioSourceTest : public AudioWorld {};

TEST_F(AudioSourceTest, PlayRecordsClipStartTimeVolumeAndGain) {
    AudioSource& s = Source();
    s.clip = Clip("Theme", 2.0);
    s.loop = true;
    s.SetVolume(0.4f);
    // Moves the clock off its starting point, so a start time that was never recorded would not
    // match by chance.
    Frames(3);
    s.Play();
    const auto& v = VoiceOf(s);
    EXPECT_EQ(v.clipName(), "Theme");
    EXPECT_TRUE(v.loop);
    EXPECT_DOUBLE_EQ(v.startedAt, world().time().unscaledTime);
    EXPECT_FLOAT_EQ(v.levels.volume, 0.4f);
    EXPECT_FLOAT_EQ(v.levels.gain, 1.0f);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainCutsTheVoiceOffAndStartsOver) {
    AudioSource& s = Source();
    s.clip = Clip("Click", 1.0);
    s.Play();
    const auto first = s.voice();
    Frames(10);
    s.Play();
    // Playing again makes a new voice rather than rewinding the old one, so a voice id held from
    // before refers to the ended sound.
    EXPECT_NE(s.voice(), first);
    ASSERT_NE(silent().Find(first), nullptr);
    EXPECT_TRUE(silent().Find(first)->stopped);
    EXPECT_EQ(silent().Active().size(), 1u);
    EXPECT_DOUBLE_EQ(VoiceOf(s).position, 0.0);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainVoice) {
    AudioSource& s = Source();
    s.clip = Clip("Music", 5.0);
    s.SetVolume(0.5f);
    s.Play();
    const auto coin = Clip("Coin", 0.5);
    s.PlayOneShot(coin, 0.8f);
    Frames(2);
    s.PlayOneShot(coin);
    // Active voices come in the order they were started: the main voice, then the two coins. A
    // one-shot multiplies its own scale with the source volume, so the first coin has 0.5 * 0.8 =
    // 0.4 and the second, at the default scale, 0.5.
    const auto active = silent().Active();
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[1]->clipName(), "Coin");
    EXPECT_FLOAT_EQ(active[1]->levels.volume, 0.4f);
    EXPECT_FLOAT_EQ(active[2]->levels.volume, 0.5f);
    EXPECT_GT(active[2]->startedAt, active[1]->startedAt);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, ClipsEndAtTheirLengthUnlessLooping) {
    // The clip lasts 0.5 s. Played once, it stops at 0.5 even when 0.6 s have passed; looping, the
    // position wraps, so 0.6 s gives 0.1 and 1.2 s gives 0.2.
    struct Case {
        bool loop;
        float afterSeconds;
        bool active;
        double position;
    } cases[] = {
        {false, 0.25f, true, 0.25},
        {false, 0.6f, false, 0.5},
        {true, 0.6f, true, 0.1},
        {true, 1.2f, true, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.loop ? "loop " : "once ") << c.afterSeconds << " s");
        AudioSource& s = Source();
        s.clip = Clip("Half", 0.5);
        s.loop = c.loop;
        s.Play();
        Seconds(c.afterSeconds);
        const auto& v = VoiceOf(s);
        EXPECT_EQ(v.active, c.active);
        EXPECT_EQ(s.isPlaying(), c.active);
        EXPECT_NEAR(v.position, c.position, 1e-3);
        // The rows share one world, so a looping voice would otherwise go on sounding beside the
        // next row's source.
        s.Stop();
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource& s = Source();
    s.clip = Clip("Theme", 3.0);
    s.Play();
    Seconds(0.5f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    Seconds(1.0f);
    EXPECT_NEAR(VoiceOf(s).position, 0.5, 1e-3);
    EXPECT_TRUE(VoiceOf(s).paused);
    s.UnPause();
    Seconds(0.5f);
    // The second spent paused does not count: 0.5 s before and 0.5 s after make 1.0, not 2.0.
    EXPECT_NEAR(VoiceOf(s).position, 1.0, 1e-3);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeWhateverTheTimeScale) {
    // On scaled time, the second below would move the position by only 0.01.
    world().time().timeScale = 0.01f;
    AudioSource& s = Source();
    s.clip = Clip("Theme", 3.0);
    s.Play();
    Seconds(1.0f);
    EXPECT_NEAR(VoiceOf(s).position, 1.0, 1e-3);
}

TEST_F(AudioSourceTest, StopEndsTheMainVoiceAndEveryOneShot) {
    AudioSource& s = Source();
    s.clip = Clip("Theme", 3.0);
    s.Play();
    s.PlayOneShot(Clip("Coin", 1.0));
    s.Stop();
    EXPECT_TRUE(silent().Active().empty());
    EXPECT_FALSE(s.isPlaying());
    s.UnPause();  // nothing to resume
    EXPECT_TRUE(silent().Active().empty());
}

TEST_F(AudioSourceTest, GroupGainFollowsTheMixerAndVolumeAppliesAtOnce) {
    // Held by reference, because the sources name the same mixer by path and must see the values
    // set here.
    auto& mixer = world().Service<engine::AudioSystem>().Mixer("Audio/GameMixer");
    AudioSource& music = Source("Music");
    music.SetOutput("Audio/GameMixer", "Music");
    music.clip = Clip("Theme", 3.0);
    AudioSource& sfx = Source("Effects");
    sfx.SetOutput("Audio/GameMixer", "SFX");
    sfx.clip = Clip("Click", 3.0);
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", 0.25f));
    music.Play();
    sfx.Play();
    EXPECT_FLOAT_EQ(VoiceOf(music).levels.gain, 0.25f);
    EXPECT_FLOAT_EQ(VoiceOf(sfx).levels.gain, 1.0f);

    ASSERT_TRUE(mixer.SetFloat("SFXVolume", 0.5f));
    // A mixer change reaches voices that are already playing once a frame has run. SetVolume below
    // is checked with no frame in between, so it has to reach the voice directly.
    Frames(1);
    EXPECT_FLOAT_EQ(VoiceOf(sfx).levels.gain, 0.5f);
    EXPECT_FLOAT_EQ(VoiceOf(music).levels.gain, 0.25f);

    music.SetVolume(0.6f);
    EXPECT_FLOAT_EQ(VoiceOf(music).levels.volume, 0.6f);
    // The level heard is volume times group gain: 0.6 * 0.25 = 0.15.
    EXPECT_FLOAT_EQ(VoiceOf(music).levels.heard(), 0.15f);
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndDisablingStops) {
    testsupport::LogCapture log;
    AudioSource& s = Source();
    s.clip = Clip("Theme", 3.0);
    s.Play();
    s.gameObject().SetActive(false);
    // No frame runs after SetActive, so the voices must end within that call.
    EXPECT_TRUE(silent().Active().empty());
    s.Play();
    s.PlayOneShot(Clip("Coin", 1.0));
    EXPECT_TRUE(silent().Active().empty());
    // One line for each refused call, Play and PlayOneShot.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
    AudioSource& s = Source();
    s.clip = Clip("Theme", 3.0);
    s.Play();
    s.PlayOneShot(Clip("Coin", 1.0));
    world().Destroy(&s.gameObject());
    // Destruction takes effect by the end of this frame. The source reference must not be used
    // afterwards, so only the backend is asked.
    Frames(1);
    EXPECT_TRUE(silent().Active().empty());
}

TEST_F(AudioSourceTest, TemplateValuesConfigureTheSource) {
    auto factory = engine::ComponentTypes::Prototype(
        "AudioSource",
        engine::Json::parse(R"({"loop": true, "volume": 1.7, "mixer": "Audio/GameMixer", "group": "Music"})"));
    // The factory makes a component from template values without a world or a game object, so only
    // its settings can be checked.
    ASSERT_TRUE(factory);
    auto made = std::dynamic_pointer_cast<AudioSource>(factory());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->loop);
    EXPECT_FLOAT_EQ(made->volume(), 1.0f);  // clamped
    EXPECT_EQ(made->mixer(), "Audio/GameMixer");
    EXPECT_EQ(made->outputGroup(), "Music");
}

}  // namespace
