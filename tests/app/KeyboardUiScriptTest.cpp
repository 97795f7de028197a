// Every screen by keyboard alone, through the real game binary: the focus moved by arrows and
// Tab, Return and Space pressing, Left and Right moving a slider, Escape stepping back out of
// the settings, the quit question, the selection, the mode screen, the custom setup, the pause
// dialogue, the exit question and the store (tests/app/scripts/keyboard_only.ui).

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(KeyboardUiScriptTest, EveryScreenIsUsedAndLeftWithTheKeyboardAlone) {
    testsupport::TempFolder temp{"keyscript"};
    const fs::path source = fs::path(TILECHASE_RESOURCES).parent_path();
    const fs::path script = source / "tests/app/scripts/keyboard_only.ui";
    // Test ads stay up until closed, as in the window: the keys must close them too.
    const testsupport::Outcome run = testsupport::RunTilechase(
        "--headless --seed 3 --ad-auto-close -1 --ui-script " + script.string() + " --data-dir " +
            (temp.path() / "data").string(),
        temp.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Mediation sandbox: CloseInterstitial by the player"), std::string::npos)
        << "the interstitial was closed by a key";

    // The settings' music slider, two Left presses down from full volume, read from the dump.
    double music = -1;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const engine::Json j = engine::Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("path", "") == "MainMenu/SettingsScreen/Window/MusicSlider" &&
            j.value("type", "") == "Slider")
            music = j.value("value", -1.0);
    }
    EXPECT_NEAR(music, 0.8, 1e-4);
    // Escape discarded it: the save keeps full volume.
    const engine::Json save =
        engine::Json::parse(testsupport::ReadText(temp.path() / "data/SavedGame.json"), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save.value("MusicVolume", -1.0), 1.0);
}

}  // namespace
