/*
 * Opens the settings overlay through the pause screen's buttons and checks what its two sliders do
 * to the mixer, to the playing sound and to the save. The fixture looks up the overlay and its
 * component before each test, and Open clicks the way to it. The tests start from stored volumes
 * of 0.4 for music and 0.7 for effects. A slider move reaches the mixer at once, while the stored
 * values change on the save button and come back on the discard button.
 */
#include <gtest/gtest.h>

#include "framework/LMF_GameSettings.h"
#include "framework/SoundFixture.h"
#include "game/GameManager.h"
#include "platform/ui/Slider.h"

namespace {

class GameSettingsTest : public testsupport::SoundScene {
protected:
    void SetUp() override {
        SoundScene::SetUp();
        overlay = screen->gameObject().FindChildPath("Settings");
        ASSERT_NE(overlay, nullptr);
        settings = overlay->GetComponent<LMF_GameSettings>();
        ASSERT_NE(settings, nullptr);
    }
    // A failing ASSERT in here returns from Open alone, so the calling test carries on with its
    // own checks.
    void Open() {
        ASSERT_TRUE(Click("PauseButton"));
        ASSERT_TRUE(Click("PauseDialogue/Window/SettingsButton"));
        ASSERT_TRUE(overlay->activeInHierarchy());
    }
    engine::Slider& music() { return *settings->MusicSlider; }
    engine::Slider& effects() { return *settings->SFXSlider; }

    engine::GameObject* overlay = nullptr;
    LMF_GameSettings* settings = nullptr;
};

TEST_F(GameSettingsTest, ThePauseDialogueOpensTheOverlayOnTheStoredVolumes) {
    EXPECT_FALSE(overlay->activeInHierarchy());
    EXPECT_FLOAT_EQ(Param("MusicVolume"), 0.4f);
    Open();
    EXPECT_FLOAT_EQ(music().value(), 0.4f);
    EXPECT_FLOAT_EQ(effects().value(), 0.7f);
    EXPECT_FLOAT_EQ(music().minValue(), 0.0f);
    EXPECT_FLOAT_EQ(music().maxValue(), 1.0f);
}

TEST_F(GameSettingsTest, MovingASliderChangesTheHeardVolumeAtOnce) {
    Seconds(2.0f);  // past the fade into the match music
    Open();
    LMF_SFXController& c = *LMF_SFXController::Instance();
    music().SetValue(0.15f);
    EXPECT_FLOAT_EQ(Param("MusicVolume"), 0.15f);
    effects().SetValue(0.9f);
    EXPECT_FLOAT_EQ(Param("SFXVolume"), 0.9f);
    // The mixer parameters are read straight after the set, but the gain of the playing voice is
    // read after a frame has run.
    Frames(1);
    ASSERT_NE(Playing(c.BGSoundSource), nullptr);
    EXPECT_FLOAT_EQ(Playing(c.BGSoundSource)->levels.gain, 0.15f);
    // Nothing is stored while previewing.
    EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, 0.4f);
}

TEST_F(GameSettingsTest, DiscardRestoresTheStoredVolumesOnTheMixerAndTheSliders) {
    Open();
    // Kept as raw text, so the comparison at the end notices any change to the file and not just a
    // changed volume.
    const std::string before = folder->ReadSave();
    music().SetValue(0.1f);
    effects().SetValue(0.2f);
    ASSERT_TRUE(Click("Settings/Window/DiscardButton"));
    EXPECT_FALSE(overlay->activeInHierarchy());
    EXPECT_FLOAT_EQ(Param("MusicVolume"), 0.4f);
    EXPECT_FLOAT_EQ(Param("SFXVolume"), 0.7f);
    EXPECT_FLOAT_EQ(music().value(), 0.4f);
    EXPECT_FLOAT_EQ(effects().value(), 0.7f);
    EXPECT_EQ(folder->ReadSave(), before);
}

TEST_F(GameSettingsTest, SaveStoresTheSliderValuesInTheSaveFile) {
    Open();
    music().SetValue(0.25f);
    effects().SetValue(0.5f);
    ASSERT_TRUE(Click("Settings/Window/SaveButton"));
    EXPECT_FALSE(overlay->activeInHierarchy());
    EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, 0.25f);
    const auto file = folder->ReadSaveJson();
    EXPECT_FLOAT_EQ(file["MusicVolume"].get<float>(), 0.25f);
    EXPECT_FLOAT_EQ(file["SFXVolume"].get<float>(), 0.5f);
    // Reopened, the overlay shows what was saved.
    ASSERT_TRUE(Click("Settings/Window/SaveButton") == false);
    // Activated directly, without the pause dialogue; the slider must pick up the saved 0.25 on
    // activation.
    overlay->SetActive(true);
    EXPECT_FLOAT_EQ(music().value(), 0.25f);
}

TEST_F(GameSettingsTest, WithoutAControllerEverySoundIsSkippedAndTheOverlayStillWorks) {
    world().Destroy(&LMF_SFXController::Instance()->gameObject());
    Frames(1);
    ASSERT_FALSE(GameManager::Instance().IsSFXControllerAvailable());
    // Baseline for the last check: pausing, saving, resuming and losing the game must leave the
    // number of voices as it is.
    const std::size_t voices = silent().voices().size();

    Open();  // pause: button sound and music pause skipped
    music().SetValue(0.3f);
    ASSERT_TRUE(Click("Settings/Window/SaveButton"));
    EXPECT_FLOAT_EQ(folder->ReadSaveJson()["MusicVolume"].get<float>(), 0.3f);
    overlay->SetActive(true);
    effects().SetValue(0.05f);
    ASSERT_TRUE(Click("Settings/Window/DiscardButton"));
    // The save above stored music 0.3 with effects untouched at 0.7, so discarding 0.05 goes back
    // to 0.7.
    EXPECT_FLOAT_EQ(effects().value(), 0.7f);
    ASSERT_TRUE(Click("PauseDialogue/Window/ResumeButton"));
    screen->GameLoose();
    Seconds(2.0f);
    EXPECT_EQ(silent().voices().size(), voices);
}

}  // namespace
