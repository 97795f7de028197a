/*
 * Exercises the sound controller against a silent sound device: the tests call the controller,
 * advance frames by hand, then inspect the voices that are playing. Music runs on BGSoundSource
 * and most effects on SFXSoundSource, so checks look at the voice of one source or count how often
 * a clip was started. A controller placed while another lives removes itself, so tests that need a
 * second one destroy the first and run a frame. Volumes pass from the save record to the exposed
 * mixer parameters, and the controller's Initialized and IsFading tell whether a loop is settled
 * or still changing over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/LMF_SaveSystem.h"
#include "framework/SoundFixture.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "support/LogCapture.h"

namespace {

using Fade = LMF_SFXController::FadeType;

// Adds a recorder to the sound fixture that takes one sample a frame, so a fade can be judged by
// its whole course and not only by its end.
class SFXControllerTest : public testsupport::SoundWorld {
protected:
    /// Music source volume and clip, one entry a frame, for `seconds` of real time.
    struct Sample {
        float volume;
        std::string clip;
    };
    std::vector<Sample> Trace(LMF_SFXController& c, float seconds) {
        std::vector<Sample> out;
        // Rounds to the nearest whole frame, since the float division may fall just short: a
        // result of 239.9999 would be cut to 239 by the cast alone.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            const auto* v = Playing(c.BGSoundSource);
            // No voice, or one that has ended, is recorded as an empty clip name, so a gap in the
            // music shows up in the trace.
            out.push_back({c.BGSoundSource->volume(), v && v->active ? v->clipName() : ""});
        }
        return out;
    }
};

TEST_F(SFXControllerTest, OneLiveControllerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    EXPECT_FALSE(GameManager::Instance().IsSFXControllerAvailable());
    LMF_SFXController& first = PlaceController();
    EXPECT_TRUE(GameManager::Instance().IsSFXControllerAvailable());
    PlaceController();
    // The earlier controller must win; the copy placed after it leaves the world again.
    EXPECT_EQ(LMF_SFXController::Instance(), &first);
    EXPECT_EQ(world().FindObjectsOfType<LMF_SFXController>().size(), 1u);

    first.PlayMusicLoop(SoundType::MenusMusic);
    const auto voice = first.BGSoundSource->voice();
    // The scene builds nothing, so a controller found after the load can only be the one from
    // before.
    world().Service<engine::SceneManager>().Register("Empty", [](engine::World&) {});
    ASSERT_TRUE(world().Service<engine::SceneManager>().LoadScene("Empty"));
    Frames(2);
    ASSERT_EQ(LMF_SFXController::Instance(), &first);
    // The same voice means that the music ran on through the load and was not started afresh.
    EXPECT_EQ(first.BGSoundSource->voice(), voice);
    EXPECT_TRUE(first.BGSoundSource->isPlaying());

    world().Destroy(&first.gameObject());
    // No frame is run after Destroy: the controller must report itself gone at once.
    EXPECT_FALSE(GameManager::Instance().IsSFXControllerAvailable());
}

TEST_F(SFXControllerTest, StartRestoresTheStoredVolumesOnTheMixer) {
    SaveData::CreateInstance();
    SaveData::Instance()->MusicVolume = 0.3f;
    SaveData::Instance()->SFXVolume = 0.65f;
    // The volumes have to be in the file before the instance is cleared, or the controller would
    // start from default values.
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
    SaveData::ClearInstance();  // as at process start: the record comes from the file

    PlaceController();
    EXPECT_FLOAT_EQ(Param("MusicVolume"), 0.3f);
    EXPECT_FLOAT_EQ(Param("SFXVolume"), 0.65f);
}

// Asking for the loop that is already playing must leave its voice alone. One start, an unchanged
// start time and a position beyond 1.4 after 1.5 seconds show that it was not restarted; the
// margin allows for frame steps.
TEST_F(SFXControllerTest, ShowingTheMenuTwiceKeepsTheMenuMusicPlaying) {
    LMF_SFXController& c = PlaceController();
    c.PlayMusicLoop(SoundType::MenusMusic);
    const auto* first = Playing(c.BGSoundSource);
    ASSERT_NE(first, nullptr);
    const double startedAt = first->startedAt;
    Seconds(1.5f);
    c.PlayMusicLoop(SoundType::MenusMusic);
    Frames(1);
    EXPECT_EQ(silent().StartsOf(kMenus), 1);
    ASSERT_NE(Playing(c.BGSoundSource), nullptr);
    EXPECT_DOUBLE_EQ(Playing(c.BGSoundSource)->startedAt, startedAt);
    EXPECT_GT(Playing(c.BGSoundSource)->position, 1.4);
    EXPECT_FLOAT_EQ(c.BGSoundSource->volume(), c.MenusMusicVolume);
    EXPECT_TRUE(c.Initialized);
}

TEST_F(SFXControllerTest, EnteringAMatchFadesDownThenRaisesTheGamePlayMusicFromSilence) {
    LMF_SFXController& c = PlaceController();
    ASSERT_FLOAT_EQ(c.SoundFadeDuration, 0.5f);
    // A gameplay volume of 1 would make the way down flat, and the checks on falling volume would
    // prove nothing.
    ASSERT_LT(c.GamePlayVolume, 1.0f);
    c.PlayMusicLoop(SoundType::MenusMusic);
    world().time().timeScale = 0.01f;  // the match screen opens paused: the fade runs on real time
    c.CrossFadeMusicLoop(SoundType::GamePlayMusic);
    EXPECT_FALSE(c.Initialized);

    // Four real seconds leave room for both halves of the fade. At a time scale of 0.01 they are
    // only 0.04 seconds of game time, less than the 0.5 of the fade, so a fade on game time would
    // still be running.
    const auto trace = Trace(c, 4.0f);
    ASSERT_FALSE(c.IsFading());
    // Index of the first frame on which the menu clip no longer plays; the trace is split there
    // into the way out and the way in.
    std::size_t sw = 0;
    while (sw < trace.size() && trace[sw].clip == kMenus) ++sw;
    ASSERT_GT(sw, 3u) << "the menu music fades before the switch";
    ASSERT_LT(sw, trace.size());
    // Out: from 1 down to GamePlayVolume on the menu music, never rising.
    EXPECT_GT(trace[0].volume, 0.9f);
    // The small tolerance lets rounding in the float steps pass without hiding a real rise.
    for (std::size_t i = 1; i < sw; ++i) EXPECT_LE(trace[i].volume, trace[i - 1].volume + 1e-6f) << i;
    EXPECT_NEAR(trace[sw - 1].volume, c.GamePlayVolume, 1e-5);
    // In: the gameplay music from near silence up to GamePlayVolume, never falling.
    EXPECT_EQ(trace[sw].clip, kGamePlay);
    EXPECT_LT(trace[sw].volume, 0.15f * c.GamePlayVolume);
    for (std::size_t i = sw + 1; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].clip, kGamePlay) << i;
        EXPECT_GE(trace[i].volume, trace[i - 1].volume - 1e-6f) << i;
    }
    EXPECT_FLOAT_EQ(trace.back().volume, c.GamePlayVolume);
    // The gameplay clip is started once for the whole fade, and no menu voice may stay active
    // beneath it.
    EXPECT_EQ(silent().StartsOf(kGamePlay), 1);
    EXPECT_EQ(ActiveOf(kMenus), 0);
}

// With a duration of zero or less, the new clip and its volume must be in place when the call
// returns; no frame is run before the checks.
TEST_F(SFXControllerTest, AFadeWithoutDurationSwitchesAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        LMF_SFXController& c = PlaceController();
        c.SoundFadeDuration = duration;
        c.PlayMusicLoop(SoundType::MenusMusic);
        c.FadeSwitchAudio(duration, Fade::Out, c.GamePlayMusic);
        EXPECT_FALSE(c.IsFading());
        ASSERT_NE(Playing(c.BGSoundSource), nullptr);
        EXPECT_EQ(Playing(c.BGSoundSource)->clipName(), kGamePlay);
        EXPECT_FLOAT_EQ(c.BGSoundSource->volume(), c.GamePlayVolume);
        // The frame lets the destruction finish, so the controller of the next round is not taken
        // for a surplus copy.
        world().Destroy(&c.gameObject());
        Frames(1);
    }
}

TEST_F(SFXControllerTest, AuthoredNumbersOutsideTheirRangeAreRefusedWithAWarningAndTheDefaultsKept) {
    struct Case {
        const char* json;
        float fade, menus, gamePlay;
        bool warned;
    } const cases[] = {
        {R"({"SoundFadeDuration": 1.5, "MenusMusicVolume": 0.8, "GamePlayVolume": 0})", 1.5f, 0.8f, 0.0f, false},
        {R"({"SoundFadeDuration": 0})", 0.0f, 1.0f, 1.0f, false},  // switches at once
        {R"({"SoundFadeDuration": -0.5})", 0.5f, 1.0f, 1.0f, true},
        {R"({"SoundFadeDuration": 3})", 0.5f, 1.0f, 1.0f, true},
        {R"({"SoundFadeDuration": "slow"})", 0.5f, 1.0f, 1.0f, true},
        {R"({"MenusMusicVolume": -0.2, "GamePlayVolume": 1.5})", 0.5f, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each row keeps an earlier row's warning out of this one.
        testsupport::LogCapture log;
        LMF_SFXController controller;
        controller.Configure(engine::Json::parse(c.json));
        EXPECT_FLOAT_EQ(controller.SoundFadeDuration, c.fade);
        EXPECT_FLOAT_EQ(controller.MenusMusicVolume, c.menus);
        EXPECT_FLOAT_EQ(controller.GamePlayVolume, c.gamePlay);
        bool warned = false;
        for (const auto& l : log.lines) warned = warned || l.level == engine::LogLevel::Warning;
        EXPECT_EQ(warned, c.warned);
    }
}

TEST_F(SFXControllerTest, LeavingTheMatchDuringTheFadeStopsIt) {
    LMF_SFXController& c = PlaceController();
    c.PlayMusicLoop(SoundType::MenusMusic);
    c.CrossFadeMusicLoop(SoundType::GamePlayMusic);
    // At 0.2 of the 0.5 seconds the fade is still on its way out, before the switch to the
    // gameplay clip.
    Seconds(0.2f);
    ASSERT_TRUE(c.IsFading());
    c.PlayMusicLoop(SoundType::MenusMusic);  // back at the menu before the switch
    EXPECT_FALSE(c.IsFading());
    // Long enough for a fade that had survived to make its switch, which the count of gameplay
    // starts would then show.
    Seconds(3.0f);
    EXPECT_EQ(silent().StartsOf(kGamePlay), 0);
    ASSERT_NE(Playing(c.BGSoundSource), nullptr);
    EXPECT_EQ(Playing(c.BGSoundSource)->clipName(), kMenus);
    EXPECT_FLOAT_EQ(c.BGSoundSource->volume(), c.MenusMusicVolume);
    // Unlike a repeated call with no fade under way, the one that ends a fade starts the menu clip
    // again, hence two starts.
    EXPECT_EQ(silent().StartsOf(kMenus), 2);
}

TEST_F(SFXControllerTest, EachEffectPlaysItsClipOnTheEffectsSource) {
    struct Case {
        SoundType type;
        const char* clip;
    } cases[] = {
        {SoundType::GameSplash, "Audio/SFX/SplashScreen"},
        {SoundType::LevelComplete, "Audio/SFX/LevelComplete"},
        {SoundType::LevelFailed, "Audio/SFX/LevelFailed"},
        {SoundType::ButtonPressed, "Audio/SFX/ButtonPress"},
        {SoundType::CountDown, "Audio/SFX/CountDown"},
        {SoundType::VirtualItemPurchased, "Audio/SFX/VirtualItemPurchase"},
    };
    LMF_SFXController& c = PlaceController();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.clip);
        // No frame runs between effects, so the earlier voice has to be cut off by the call
        // itself.
        c.PlaySingleSFX(k.type);
        ASSERT_NE(Playing(c.SFXSoundSource), nullptr);
        EXPECT_EQ(Playing(c.SFXSoundSource)->clipName(), k.clip);
        EXPECT_EQ(silent().Active().size(), 1u) << "a new effect cuts the previous one off";
    }
    // The music types replay the current effect.
    c.PlaySingleSFX(SoundType::MenusMusic);
    // The last row left the virtual item sound on the source, so the music type plays that clip a
    // second time and touches no music.
    EXPECT_EQ(silent().StartsOf("Audio/SFX/VirtualItemPurchase"), 2);
    EXPECT_EQ(Playing(c.BGSoundSource), nullptr);
}

// Two button sounds in a row leave one voice, since the second takes over the source.
// CurrencyItemPurchase plays beside what is already sounding, so two of its voices are active
// together.
TEST_F(SFXControllerTest, TileSoundsOverlapAndButtonSoundsDoNot) {
    LMF_SFXController& c = PlaceController();
    c.PlaySingleSFX(SoundType::ButtonPressed);
    Frames(1);
    c.PlaySingleSFX(SoundType::ButtonPressed);
    EXPECT_EQ(ActiveOf("Audio/SFX/ButtonPress"), 1);

    c.PlaySingleSFX(SoundType::CurrencyItemPurchase);
    Frames(1);
    c.PlaySingleSFX(SoundType::CurrencyItemPurchase);
    EXPECT_EQ(ActiveOf("Audio/SFX/CurrencyItemPurchase"), 2);
    // The effects source was not touched: the button sound still plays.
    EXPECT_EQ(ActiveOf("Audio/SFX/ButtonPress"), 1);
    EXPECT_EQ(c.SFXSoundSource->clip->name(), "Audio/SFX/ButtonPress");
}

// One second of play, two of pause and half a second more must end at position 1.5 and not 3.5,
// still on the first start of the clip.
TEST_F(SFXControllerTest, PauseHoldsTheMusicAndResumeGoesOnWhereItStopped) {
    LMF_SFXController& c = PlaceController();
    c.PlayMusicLoop(SoundType::GamePlayMusic);
    Seconds(1.0f);
    c.PauseMusicLoop();
    Seconds(2.0f);
    ASSERT_NE(Playing(c.BGSoundSource), nullptr);
    EXPECT_TRUE(Playing(c.BGSoundSource)->paused);
    EXPECT_NEAR(Playing(c.BGSoundSource)->position, 1.0, 0.02);
    c.ResumMusicLoop();
    Seconds(0.5f);
    EXPECT_FALSE(Playing(c.BGSoundSource)->paused);
    EXPECT_NEAR(Playing(c.BGSoundSource)->position, 1.5, 0.02);
    EXPECT_EQ(silent().StartsOf(kGamePlay), 1);

    c.StopMusicLoop();
    EXPECT_FALSE(c.BGSoundSource->isPlaying());
    // Stopping also clears Initialized, the flag a settled loop has set.
    EXPECT_FALSE(c.Initialized);
}

TEST_F(SFXControllerTest, VolumeSettersDriveTheExposedMixerParameters) {
    LMF_SFXController& c = PlaceController();
    c.PlayMusicLoop(SoundType::GamePlayMusic);
    c.PlaySingleSFX(SoundType::CountDown);
    c.SetMusicVolume(0.25f);
    c.SetSFXVolume(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Playing(c.BGSoundSource)->levels.gain, 0.25f);
    EXPECT_FLOAT_EQ(Playing(c.SFXSoundSource)->levels.gain, 0.5f);
    // The record gets values other than those just set on the mixer, so a match below can only
    // come from LoadDefaultVolumes reading the record.
    SaveData::Instance()->MusicVolume = 0.9f;
    SaveData::Instance()->SFXVolume = 0.1f;
    c.LoadDefaultVolumes();
    EXPECT_FLOAT_EQ(Param("MusicVolume"), 0.9f);
    EXPECT_FLOAT_EQ(Param("SFXVolume"), 0.1f);
}

}  // namespace
