/*
 * Listens to the match screen through the silent audio backend. The tests click buttons or force
 * an ending, then read which clips were started, how often, and whether the music is held. A
 * second fixture clears the clip and resource caches before it builds the scene, so it can tell
 * whether a silent match decodes a sound.
 */
#include <gtest/gtest.h>

#include "framework/SoundFixture.h"
#include "game/GameManager.h"

namespace {

class GamePlaySoundsTest : public testsupport::SoundScene {
protected:
    LMF_SFXController& controller() { return *LMF_SFXController::Instance(); }
    // Looks the voice up anew on each call. It can be null, which is why the tests assert on it
    // before they read its fields.
    const engine::SilentAudioBackend::Voice* Music() { return Playing(controller().BGSoundSource); }
    static constexpr const char* kButton = "Audio/SFX/ButtonPress";
};

TEST_F(GamePlaySoundsTest, TheMatchScreenSwitchesTheMusicToTheGamePlayLoop) {
    Seconds(3.0f);
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->clipName(), kGamePlay);
    EXPECT_TRUE(Music()->loop);
    // Two levels are kept apart: the source's own volume has reached GamePlayVolume, while the
    // gain comes from the player's setting.
    EXPECT_FLOAT_EQ(controller().BGSoundSource->volume(), controller().GamePlayVolume);
    EXPECT_FLOAT_EQ(Music()->levels.gain, 0.4f);  // the stored music volume
    EXPECT_FALSE(controller().Initialized);
    EXPECT_EQ(silent().StartsOf(kGamePlay), 1);
}

TEST_F(GamePlaySoundsTest, PauseAndResumeClickAndHoldTheMusic) {
    Seconds(3.0f);
    ASSERT_TRUE(Click("PauseButton"));
    EXPECT_EQ(silent().StartsOf(kButton), 1);
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->paused);
    // The paused flag alone does not show that playback stands still, so the position is compared
    // across a second.
    const double position = Music()->position;
    Seconds(1.0f);
    EXPECT_DOUBLE_EQ(Music()->position, position);

    ASSERT_TRUE(Click("PauseDialogue/Window/ResumeButton"));
    EXPECT_EQ(silent().StartsOf(kButton), 2);
    // StartsOf counts starts so far and ActiveOf the voices still sounding, hence 2 and 1.
    EXPECT_EQ(ActiveOf(kButton), 1) << "the second click cut the first off";
    EXPECT_FALSE(Music()->paused);
}

TEST_F(GamePlaySoundsTest, AnEndingPausesTheMusicAndPlaysTheFailedOrTheCompleteSound) {
    struct Case {
        bool win;
        int failedSounds, completeSounds;
    } cases[] = {{false, 1, 0}, {true, 0, 1}};
    // Both endings run in one scene, so the replay that closes the first pass must bring back the
    // tap overlay the second one clicks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.win ? "win" : "loss");
        ASSERT_TRUE(Click("TapToPlay"));
        Seconds(3.0f);
        // The counts run on through both passes, so the earlier totals are taken off. In the win
        // pass LevelFailed already stands at 1, and its difference must be 0.
        const int failed = silent().StartsOf("Audio/SFX/LevelFailed");
        const int complete = silent().StartsOf("Audio/SFX/LevelComplete");
        if (c.win) GameManager::Instance().GameWin();
        else GameManager::Instance().GameLoose();
        // No frame runs between the ending and this check: the sound starts within the call
        // itself.
        EXPECT_EQ(silent().StartsOf("Audio/SFX/LevelFailed") - failed, c.failedSounds);
        EXPECT_EQ(silent().StartsOf("Audio/SFX/LevelComplete") - complete, c.completeSounds);
        ASSERT_NE(Music(), nullptr);
        EXPECT_TRUE(Music()->paused);
        screen->ReloadGame();  // replay resumes the music and fades into the loop again
        EXPECT_FALSE(Music()->paused);
        Seconds(3.0f);
    }
}

TEST_F(GamePlaySoundsTest, TheCountdownTicksForThreeTwoOneAndGo) {
    constexpr const char* kTick = "Audio/SFX/CountDown";
    Seconds(2.0f);
    EXPECT_EQ(silent().StartsOf(kTick), 0) << "no tick while the countdown waits for the tap";
    ASSERT_TRUE(Click("TapToPlay"));
    EXPECT_EQ(silent().StartsOf(kTick), 1) << "the tap starts the 3";
    // The first tick came with the tap; one more each second gives 2, 3 and 4, for the 2, the 1
    // and GO.
    for (int heard = 2; heard <= 4; ++heard) {
        Seconds(1.0f);
        EXPECT_EQ(silent().StartsOf(kTick), heard);
    }
    Seconds(2.0f);
    EXPECT_EQ(silent().StartsOf(kTick), 4) << "none once the match runs";
}

/// The same scene with every sound read afresh, as a new process reads it.
class SilentMatchSoundsTest : public testsupport::SoundScene {
protected:
    // The caches are emptied before the scene is built, since a clip kept from an earlier test
    // might already be decoded.
    void SetUp() override {
        engine::AudioClip::ClearCache();
        engine::Resources::ClearCache();
        SoundScene::SetUp();
    }
};

TEST_F(SilentMatchSoundsTest, AMatchPlayedSilentlyKeepsEverySoundsLengthAndDecodesNone) {
    ASSERT_TRUE(Click("TapToPlay"));
    Seconds(3.0f);
    GameManager::Instance().GameLoose();
    Seconds(1.0f);
    ASSERT_GE(silent().voices().size(), 3u) << "music, button and the failed sound at least";
    for (const auto& v : silent().voices()) {
        SCOPED_TRACE(v.clipName());
        // A length above 0 on a clip that is not decoded shows that the length is known without
        // decoding the sound.
        EXPECT_GT(v.clip->lengthSeconds(), 0.0);
        EXPECT_FALSE(v.clip->decoded());
    }
}

}  // namespace
