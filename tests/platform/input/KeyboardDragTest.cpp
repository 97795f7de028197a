/*
 * Checks that held keys or a tilted gamepad stick act as a finger dragging from the middle of the
 * screen. Keyboard and GamepadStick hold the raw state, KeyboardDrag turns it into pointer events
 * with the id kSteering, and Input reports them like other pointers. That chain takes a few
 * frames, so the tests run three after each change. A real pointer that is already down keeps its
 * place, and widgets do not react to the steering finger.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/GamepadStick.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardDrag.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiPointer.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Key;
using engine::Vector2;

class KeyboardDragTest : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        world().CreateObject("Drag").AddComponent<engine::KeyboardDrag>();  // reach 0.15 of 720 px
    }
    engine::Keyboard& keys() { return world().Service<engine::Keyboard>(); }
    engine::Input& input() { return world().Service<engine::Input>(); }
    // The middle of a 1280 x 720 screen.
    static constexpr Vector2 kCentre{640, 360};
};

TEST_F(KeyboardDragTest, HeldKeysDragFromTheMiddleOfTheScreen) {
    // The reach is 0.15 x 720 = 108 pixels. On a diagonal each axis gets 108 / 1.414, about 76.4,
    // so the finger is still 108 pixels from the middle.
    const float r = 108, diag = 108 / std::sqrt(2.0f);
    struct Case {
        std::vector<Key> held;
        // Offset from the middle in pixels; y grows upwards, so Up is positive.
        Vector2 at;
    } cases[] = {
        {{Key::Up}, {0, r}},
        {{Key::S}, {0, -r}},
        {{Key::Left}, {-r, 0}},
        {{Key::D}, {r, 0}},
        {{Key::W, Key::D}, {diag, diag}},
        {{Key::Down, Key::A}, {-diag, -diag}},
        {{Key::Up, Key::W}, {0, r}},  // the same direction twice is still one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        for (Key k : c.held) keys().KeyDown(k);
        Frames(3);  // keys show, the drag is fed, the drag shows
        ASSERT_TRUE(input().GetPointer());
        EXPECT_EQ(input().pointerId(), engine::Input::kSteering);
        EXPECT_NEAR(input().pointerPosition().x, kCentre.x + c.at.x, 1e-3);
        EXPECT_NEAR(input().pointerPosition().y, kCentre.y + c.at.y, 1e-3);
        // Also gives the next row a clean start, since the world is shared by all rows.
        keys().ReleaseAll();
        Frames(3);
        EXPECT_FALSE(input().GetPointer()) << "releasing the keys lifts the finger";
    }
}

TEST_F(KeyboardDragTest, TheGamepadsStickDragsAsFarAsItIsTiltedPastItsDeadZoneAndKeysWinOverIt) {
    // The 0.6 row implies a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5, and half of 108 is
    // 54. The resting row has a length of about 0.18 and stays below it. In the last row the key
    // replaces the stick's direction and is not added to it.
    struct Case {
        const char* name;
        Vector2 stick;          // raw, y up
        std::vector<Key> held;  // pressed as well
        bool finger;
        Vector2 at;  // from the middle, pixels
    } cases[] = {
        {"tilted fully right", {1, 0}, {}, true, {108, 0}},
        {"tilted 0.6 up: half way past the dead zone", {0, 0.6f}, {}, true, {0, 54}},
        {"resting in the dead zone", {0.15f, -0.1f}, {}, false, {}},
        {"tilted left while Up is held", {-1, 0}, {Key::Up}, true, {0, 108}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world().Service<engine::GamepadStick>().Set(c.stick);
        for (Key k : c.held) keys().KeyDown(k);
        Frames(3);
        ASSERT_EQ(input().GetPointer(), c.finger);
        if (c.finger) {
            EXPECT_EQ(input().pointerId(), engine::Input::kSteering);
            EXPECT_NEAR(input().pointerPosition().x, kCentre.x + c.at.x, 1e-2);
            EXPECT_NEAR(input().pointerPosition().y, kCentre.y + c.at.y, 1e-2);
        }
        // The stick keeps its last value until it is set again, so it has to be centred by hand.
        world().Service<engine::GamepadStick>().Set({});
        keys().ReleaseAll();
        Frames(3);
        EXPECT_FALSE(input().GetPointer()) << "the stick back at rest lifts the finger";
    }
}

TEST_F(KeyboardDragTest, OpposedKeysCancelAndARealDragKeepsThePointer) {
    keys().KeyDown(Key::Left);
    keys().KeyDown(Key::Right);
    Frames(3);
    // Left and Right add up to nothing, which means no finger at all and not one resting in the
    // middle.
    EXPECT_FALSE(input().GetPointer());
    keys().ReleaseAll();

    input().PointerDown({100, 100});
    // This frame lets the mouse press become the primary pointer before the key asks for a drag.
    Frames(1);
    keys().KeyDown(Key::Up);
    Frames(3);
    EXPECT_EQ(input().pointerId(), engine::Input::kMouse);
    EXPECT_NEAR(input().pointerPosition().x, 100, 1e-3);
}

TEST_F(KeyboardDragTest, TheSteeringFingerPressesNoWidget) {
    auto& button = world().CreateObject("Middle").AddComponent<engine::Button>();
    // The button reaches 200 pixels from the middle and the steering finger moves only 108, so
    // press and release both happen over it. Without that, no click would prove nothing.
    button.size = {400, 400};  // covers the middle of the screen
    int clicks = 0;
    button.AddListener(this, [&] { ++clicks; });
    world().Service<engine::UiPointer>();
    keys().KeyDown(Key::Up);
    Frames(3);
    keys().KeyUp(Key::Up);
    Frames(3);
    EXPECT_EQ(clicks, 0);
    // The counter-check: an ordinary press and release at the same place must give exactly one
    // click.
    input().PointerDown(kCentre);
    input().PointerUp(kCentre);
    Frames(3);
    EXPECT_EQ(clicks, 1) << "the mouse still clicks it";
}

}  // namespace
