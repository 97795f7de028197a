/*
 * Checks how LMF_InterfaceController swaps the menu panels: which one shows at start, when the
 * outgoing panel goes and the incoming one comes, and what a return to the main menu switches. The
 * tests open the scene, call a navigation method through ui() and compare panel visibility. With
 * fading on, a call only starts the switch, so time must be run before looking at the result;
 * SetFading(false) ahead of OpenScene lets the next line see it.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkEnums.h"
#include "framework/LMFSettings.h"
#include "framework/MenuFixture.h"
#include "game/GameManager.h"

namespace {

/// Counts the activations of the panel it sits on.
struct ActivationProbe : engine::Component {
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class Switcher : public testsupport::MenuFixture {};

TEST_F(Switcher, StartUpShowsTheMenuAndHidesTheMatchAndTheCharacters) {
    OpenScene();
    EXPECT_TRUE(Shown(&Panel("MainMenu")));
    EXPECT_FALSE(Shown(&Panel("GamePlay")));
    EXPECT_FALSE(Shown(&Panel("PlayerSelection")));
    EXPECT_FALSE(Shown(&Panel("ModeSelection")));
    EXPECT_FALSE(Shown(&Panel("CustomGameSelection")));
}

TEST_F(Switcher, ALaterSwitcherDoesNotRegisterOrTouchThePanels) {
    OpenScene();
    LMF_InterfaceController* first = LMF_InterfaceController::Instance();
    // GamePlay is hidden at start-up, so showing it by hand makes a second start-up pass visible:
    // it would hide the panel again.
    Panel("GamePlay").SetActive(true);
    world().CreateObject("Second").AddComponent<LMF_InterfaceController>();
    EXPECT_EQ(LMF_InterfaceController::Instance(), first);
    EXPECT_TRUE(Shown(&Panel("GamePlay")));
}

TEST_F(Switcher, WithFadingTheSwitchWaitsForTheEndOfTheFadeOut) {
    OpenScene();
    // A scale away from the default proves that GameSelection restores it in the call itself,
    // before any fading has run.
    world().time().timeScale = 0.01f;
    ui().GameSelection();
    EXPECT_EQ(world().time().timeScale, LMFSettings::GetDefaultTimeScale());
    // The fade-out has to end between 0.3 and 0.6 seconds: the first wait stops inside it, the
    // second goes past it.
    Seconds(0.3f);
    EXPECT_TRUE(Shown(&Panel("MainMenu"))) << "still fading out";
    EXPECT_TRUE(LMF_InterfaceController::IsSwitching());
    Seconds(0.3f);
    EXPECT_FALSE(Shown(&Panel("MainMenu")));
    EXPECT_TRUE(Shown(&Panel("ModeSelection")));
    EXPECT_FALSE(LMF_InterfaceController::IsSwitching());
}

TEST_F(Switcher, WithoutFadingTheSwitchIsImmediate) {
    SetFading(false);
    OpenScene();
    ui().GameSelection();
    EXPECT_FALSE(Shown(&Panel("MainMenu")));
    EXPECT_TRUE(Shown(&Panel("ModeSelection")));
    ui().StartCustomGame();
    EXPECT_TRUE(Shown(&Panel("CustomGameSelection")));
    ui().BackGameSelectFromCustomGame();
    EXPECT_TRUE(Shown(&Panel("ModeSelection")));
    ui().BackMainMenuFromMode();
    EXPECT_TRUE(Shown(&Panel("MainMenu")));
    ui().StartPlayerSelection();
    EXPECT_TRUE(Shown(&Panel("PlayerSelection")));
}

struct MenuReturn {
    Scenes scene;
    const char* from;  ///< panel shown before; empty: nothing changes
};

class StartMainMenu : public Switcher, public ::testing::WithParamInterface<MenuReturn> {};

TEST_P(StartMainMenu, ReturnsFromTheMatchOrTheCharactersOnly) {
    SetFading(false);
    OpenScene();
    // The state is forced by hand: menu hidden, both other panels shown. From GamePlay, the menu
    // must appear and only the match go; from LoadingScreen, whose text is empty, all three must
    // stay as set here.
    Panel("MainMenu").SetActive(false);
    Panel("GamePlay").SetActive(true);
    Panel("PlayerSelection").SetActive(true);
    ui().StartMainMenu(GetParam().scene);
    const std::string from = GetParam().from;
    EXPECT_EQ(Shown(&Panel("MainMenu")), !from.empty());
    EXPECT_EQ(Shown(&Panel("GamePlay")), from != "GamePlay");
    EXPECT_EQ(Shown(&Panel("PlayerSelection")), from != "PlayerSelection");
}

INSTANTIATE_TEST_SUITE_P(Scenes, StartMainMenu,
                         ::testing::Values(MenuReturn{Scenes::GamePlay, "GamePlay"},
                                           MenuReturn{Scenes::PlayerSelection, "PlayerSelection"},
                                           MenuReturn{Scenes::MainMenu, ""}, MenuReturn{Scenes::LoadingScreen, ""},
                                           MenuReturn{Scenes::SplashScreen, ""}));

TEST_F(Switcher, ReloadGamePlayWithFadingRestartsTheMatchPanelAtTheEndOfTheFadeOut) {
    OpenScene();
    engine::GameObject& match = Panel("GamePlay");
    match.SetActive(true);
    auto& probe = match.AddComponent<ActivationProbe>();
    // Taken after the probe is added, so an activation counted while adding it does not upset the
    // comparison.
    const int before = probe.enables;
    ui().ReloadGamePlay();
    Seconds(0.3f);
    EXPECT_EQ(probe.disables, 0);
    Seconds(0.3f);
    EXPECT_EQ(probe.disables, 1);
    EXPECT_EQ(probe.enables, before + 1);
    EXPECT_TRUE(Shown(&match));
}

TEST_F(Switcher, AMissingPanelIsSkippedAndTheOtherHalfStillHappens) {
    OpenScene();
    ui().ToggleSceneObjects(nullptr, &Panel("ModeSelection"));
    FadeThrough();
    EXPECT_TRUE(Shown(&Panel("ModeSelection")));
    ui().ToggleSceneObjects(&Panel("ModeSelection"), nullptr);
    FadeThrough();
    EXPECT_FALSE(Shown(&Panel("ModeSelection")));
}

}  // namespace
