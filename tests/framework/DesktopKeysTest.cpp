/*
 * Drives the match screen through the Keyboard service and checks which panel is open after each
 * key. Escape closes the topmost panel one step at a time, or opens the pause dialogue when
 * nothing covers its button; Return and Space take the tap to play. A key works through a button
 * on the screen, so it has no effect while that button is covered.
 */
#include <gtest/gtest.h>

#include "framework/LMF_GameSettings.h"
#include "framework/SoundFixture.h"
#include "game/GameManager.h"
#include "platform/input/Keyboard.h"

namespace {

using engine::Key;

/// The match screen's keyboard shortcuts: each key clicks the button the screen shows.
class DesktopKeysTest : public testsupport::SoundScene {
protected:
    // Sends the key down and up before a frame runs, then gives the screen two frames to act on it
    // before the test looks.
    void Press(Key key) {
        auto& keys = world().Service<engine::Keyboard>();
        keys.KeyDown(key);
        keys.KeyUp(key);
        Frames(2);
    }
    LMF_GameSettings* settings() {
        return screen->gameObject().FindChildPath("Settings")->GetComponent<LMF_GameSettings>();
    }
    // A path that finds nothing counts as not shown, so paths must match the screen's object names
    // for the negative checks to mean anything.
    bool Shown(const std::string& path) {
        engine::GameObject* o = screen->gameObject().FindChildPath(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(DesktopKeysTest, EscapeGoesBackOneStepFromWhateverIsOpen) {
    Press(Key::Escape);
    EXPECT_FALSE(Shown("PauseDialogue")) << "the tap-to-play overlay covers PAUSE";
    ASSERT_TRUE(Click("TapToPlay"));
    Frames(1);
    Press(Key::Escape);
    EXPECT_TRUE(Shown("PauseDialogue"));
    ASSERT_TRUE(Click("PauseDialogue/Window/SettingsButton"));
    // Moves the slider off the stored level, so that reading 0.4 after Escape proves the change
    // was dropped.
    settings()->MusicSlider->SetValue(0.05f);
    Press(Key::Escape);  // leaves the settings, discarding
    EXPECT_FALSE(Shown("Settings"));
    EXPECT_FLOAT_EQ(Param("MusicVolume"), 0.4f);
    EXPECT_TRUE(Shown("PauseDialogue"));
    ASSERT_TRUE(Click("PauseDialogue/Window/MenuButton"));
    EXPECT_TRUE(Shown("ExitDialogue"));
    Press(Key::Escape);  // "no" to leaving
    EXPECT_FALSE(Shown("ExitDialogue"));
    EXPECT_TRUE(Shown("PauseDialogue"));
    Press(Key::Escape);  // resume
    EXPECT_FALSE(Shown("PauseDialogue"));
}

TEST_F(DesktopKeysTest, EscapeDoesNothingWhileAnEndDialogueCoversThePauseButton) {
    ASSERT_TRUE(Click("TapToPlay"));
    // Five seconds carry the match past its countdown before the win is forced.
    Seconds(5.0f);
    GameManager::Instance().GameWin();
    Seconds(3.0f);
    ASSERT_TRUE(Shown("GameWinDialogue"));
    Press(Key::Escape);
    EXPECT_FALSE(Shown("PauseDialogue")) << "a click there would land on the dialogue, not on PAUSE";
}

TEST_F(DesktopKeysTest, ReturnOrSpaceTapsToPlay) {
    for (Key key : {Key::Return, Key::Space}) {
        SCOPED_TRACE(key == Key::Return ? "Return" : "Space");
        screen->gameObject().SetActive(false);
        screen->gameObject().SetActive(true);  // a fresh match waiting for the tap
        Frames(1);
        ASSERT_TRUE(Shown("TapToPlay"));
        Press(key);
        EXPECT_FALSE(Shown("TapToPlay"));
    }
}

}  // namespace
