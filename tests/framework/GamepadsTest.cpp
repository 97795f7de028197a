// A gamepad plugged in while the game runs, through the window's Gamepads, on the real screens:
// the D-pad and A work the menus' focus, B steps back, Start pauses, the left stick steers.

#include "platform/render/Gamepads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/MenuFixture.h"
#include "framework/SoundFixture.h"
#include "game/GridManager.h"
#include "game/characters/PlayerControls.h"
#include "platform/camera/Camera.h"
#include "platform/input/GamepadStick.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"
#include "support/GroundDirection.h"
#include "support/VirtualPad.h"

namespace {

using engine::Key;
using engine::Vector2;
using engine::Vector3;
using testsupport::VirtualPad;

/// Plugs a virtual pad into `world`; skips the case only when SDL has no virtual joystick.
std::unique_ptr<VirtualPad> PlugIn(engine::World& world) {
    auto pad = std::make_unique<VirtualPad>(world);
    if (pad->unsupported()) return nullptr;
    EXPECT_TRUE(pad->connected()) << pad->problem();
    return pad;
}

#define PLUG_IN_OR_SKIP(pad, world)                                                     \
    pad = PlugIn(world);                                                                \
    if (!pad) GTEST_SKIP() << "SDL cannot attach a virtual joystick here: no pad to test"; \
    ASSERT_TRUE(pad->connected())

std::string PathOf(const engine::Widget* w) {
    if (!w) return "(none)";
    std::string path;
    for (const engine::GameObject* o = &w->gameObject(); o; o = o->parent())
        path = path.empty() ? o->name() : o->name() + "/" + path;
    return path;
}

/// The main menu as the window shows it (focus and pointer services on), a pad plugged in.
class GamepadMenuTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        SetFading(false);
        OpenScene();
        world().Service<engine::UiPointer>();
        world().Service<engine::UiFocus>();
        Seconds(4.0f);  // past the splash, on the menu
        ASSERT_TRUE(Shown(&Panel("MainMenu")));
        PLUG_IN_OR_SKIP(pad, world());
    }
    void TearDown() override {
        pad.reset();
        MenuFixture::TearDown();
    }
    void Tap(SDL_GameControllerButton b, float seconds = 0.5f) {
        pad->Tap(b);
        Seconds(seconds);
    }
    std::string Focused() { return PathOf(world().Service<engine::UiFocus>().focused()); }

    std::unique_ptr<VirtualPad> pad;
};

TEST_F(GamepadMenuTest, TheDpadMovesTheFocusAPressesIt) {
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(world().Service<engine::UiFocus>().shown()) << "the first press shows the focus";
    EXPECT_EQ(Focused(), "MainMenu/PlayButton") << "and does nothing else";
    const struct {
        SDL_GameControllerButton button;
        const char* focused;
    } steps[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "MainMenu/CharactersButton"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "MainMenu/SettingsButton"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "MainMenu/CharactersButton"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "MainMenu/PlayButton"},
    };
    for (const auto& s : steps) {
        Tap(s.button, 0.1f);
        EXPECT_EQ(Focused(), s.focused);
    }
    Tap(SDL_CONTROLLER_BUTTON_A, 1.0f);
    EXPECT_FALSE(Shown(&Panel("MainMenu")));
    EXPECT_TRUE(Shown(&Panel("ModeSelection"))) << "A pressed PLAY";
}

TEST_F(GamepadMenuTest, BStepsBackOutOfEachScreenAndStartIsNoStepBack) {
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Shown(menu().ExitScreen.get())) << "Start only pauses a match";
    Tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(Shown(menu().ExitScreen.get())) << "B on the menu asks the quit question";
    EXPECT_EQ(Focused(), "MainMenu/ExitScreen/Window/NoButton") << "its safe answer has the focus";
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Shown(menu().ExitScreen.get())) << "B answers no";
    EXPECT_TRUE(Shown(&Panel("MainMenu")));

    Tap(SDL_CONTROLLER_BUTTON_A);  // shows the focus on PLAY
    Tap(SDL_CONTROLLER_BUTTON_A, 1.0f);
    ASSERT_TRUE(Shown(&Panel("ModeSelection")));
    Tap(SDL_CONTROLLER_BUTTON_B, 1.0f);
    EXPECT_FALSE(Shown(&Panel("ModeSelection"))) << "B goes BACK";
    EXPECT_TRUE(Shown(&Panel("MainMenu")));
}

TEST_F(GamepadMenuTest, UnpluggingAPadWithAButtonHeldReleasesIt) {
    pad->Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Frames(2);
    ASSERT_TRUE(world().Service<engine::Keyboard>().GetKey(Key::Down));
    pad->Unplug();
    Frames(2);
    EXPECT_FALSE(world().Service<engine::Keyboard>().GetKey(Key::Down)) << "no arrow stuck down";
}

/// The match screen after the menu, a pad plugged in.
class GamepadMatchTest : public testsupport::SoundScene {
protected:
    void SetUp() override {
        SoundScene::SetUp();
        world().Service<engine::UiPointer>();
        world().Service<engine::UiFocus>();
        PLUG_IN_OR_SKIP(pad, world());
    }
    void TearDown() override {
        pad.reset();
        SoundScene::TearDown();
    }
    void Tap(SDL_GameControllerButton b) {
        pad->Tap(b);
        Frames(3);
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = screen->gameObject().FindChildPath(path);
        return o && o->activeInHierarchy();
    }

    std::unique_ptr<VirtualPad> pad;
};

TEST_F(GamepadMatchTest, StartPausesAndResumesAndBStepsBackFromThePause) {
    ASSERT_TRUE(Click("TapToPlay"));
    Seconds(1.0f);
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Shown("PauseDialogue")) << "Start pauses";
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Shown("PauseDialogue")) << "and resumes";
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Shown("PauseDialogue")) << "B presses PAUSE";
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Shown("PauseDialogue")) << "and then RESUME";
}

/// A running custom match with the player as a runner, past the tap and the countdown.
class GamepadSteeringTest : public GamepadMatchTest {
protected:
    void SetUp() override {
        GamepadMatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GridManager* grid = GamePlayScene::Arena(world());
        ASSERT_NE(grid, nullptr);
        grid->CustomGame(PlayerType::Runner, 0, 3, 4);
        Seconds(1.0f);
        Tap(SDL_CONTROLLER_BUTTON_A);  // taps to play
        Seconds(5.0f);
        ASSERT_TRUE(grid->GameStart);
        player = world().FindObjectOfType<PlayerControls>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->rb, nullptr);
        camera = engine::Camera::main(world());
        ASSERT_NE(camera, nullptr);
    }
    /// The world direction on the ground that a screen direction points to from the player.
    Vector2 GroundDirection(Vector2 screenDirection) const {
        return testsupport::GroundDirection(*camera, player->gameObject().position(), screenDirection);
    }

    PlayerControls* player = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(GamepadSteeringTest, TheCharacterRunsTheWayTheStickPoints) {
    // Along the screen's axes the run follows the stick as closely as it follows a drag; a
    // diagonal bends towards the screen's horizontal as a dragged diagonal does.
    const struct {
        Vector2 stick;
        float cosine;
    } cases[] = {{{0, 1}, 0.98f},  {{1, 0}, 0.98f},          {{0, -1}, 0.98f},
                 {{-1, 0}, 0.98f}, {{0.6f, 0.8f}, 0.9f}, {{-0.8f, -0.6f}, 0.9f}};
    pad->Tilt({0.1f, -0.12f});
    Frames(6);
    EXPECT_FALSE(world().Service<engine::Input>().GetPointer()) << "a stick resting off centre steers nothing";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick.x << "," << c.stick.y);
        const Vector2 expected = GroundDirection(c.stick);
        pad->Tilt(c.stick);
        Frames(6);  // the finger goes down, moves, shows, and a physics step steers by it
        ASSERT_EQ(world().Service<engine::Input>().pointerId(), engine::Input::kSteering);
        const Vector3 v = player->rb->velocity();
        pad->Tilt({});
        Seconds(0.3f);
        EXPECT_FALSE(world().Service<engine::Input>().GetPointer()) << "the stick at rest lifts the finger";
        const Vector2 flat{v.x, v.z};
        const float speed = flat.Magnitude();
        ASSERT_GT(speed, 1.0f) << "the player runs";
        EXPECT_GT((flat.x * expected.x + flat.y * expected.y) / speed, c.cosine);
    }
}

TEST_F(GamepadSteeringTest, UnpluggingATiltedPadStopsTheSteering) {
    pad->Tilt({1, 0});
    Frames(6);
    ASSERT_TRUE(world().Service<engine::Input>().GetPointer());
    pad->Unplug();
    Frames(3);
    EXPECT_EQ(world().Service<engine::GamepadStick>().direction().Magnitude(), 0.0f);
    EXPECT_FALSE(world().Service<engine::Input>().GetPointer()) << "no finger left steering";
}

}  // namespace
