// The keyboard's focus: what is on offer, where the arrows and Tab take it, what Return presses.

#include "platform/ui/UiFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyButton.h"
#include "platform/ui/Slider.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Key;
using engine::Vector2;

/// An 800 x 600 screen with a menu laid out as two rows:
///   Big (wide, top middle)
///   Left   Right      (one row, smaller)
/// plus a hidden dialogue that covers everything with its own OK button.
class UiFocusTest : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        world().Service<engine::Screen>().SetSize(800, 600);
        world().Service<engine::UiFocus>();
        big = &Button("Big", {250, 400}, {300, 100});
        left = &Button("Left", {200, 200}, {150, 60});
        right = &Button("Right", {500, 210}, {150, 60});
        dialogue = &world().CreateObject("Dialogue");
        // Anchors at the parent's two corners with no extra size stretch the image over the whole
        // screen, so an active dialogue covers the menu.
        auto& shade = dialogue->AddComponent<engine::Image>();
        shade.anchorMin = {0, 0};
        shade.anchorMax = {1, 1};
        shade.size = {0, 0};
        ok = &Button("OK", {350, 100}, {100, 50}, dialogue);
        // Hidden last, so each test starts with the menu alone and opens the dialogue itself if it
        // needs it.
        dialogue->SetActive(false);
    }
    // With anchors and pivot all at zero, the offset is the bottom-left corner in the parent and
    // the size is the full size. Each press adds the button's name to clicked, so tests can check
    // the order of presses too.
    engine::Button& Button(const std::string& name, Vector2 corner, Vector2 size, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world().CreateObject(name, parent);
        auto& b = o.AddComponent<engine::Button>();
        b.anchorMin = b.anchorMax = b.pivot = {0, 0};
        b.offset = corner;
        b.size = size;
        // The name is captured by value because the listener outlives the reference parameter.
        b.AddListener(this, [this, name] { clicked.push_back(name); });
        return b;
    }
    // Keys go down in the given order and up in reverse, so Shift is still held while Tab is
    // tapped. Both events arrive before a frame runs; a tap that short must still count.
    void Tap(std::vector<Key> keys) {
        for (Key k : keys) world().Service<engine::Keyboard>().KeyDown(k);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) world().Service<engine::Keyboard>().KeyUp(*k);
        Frames(2);
    }
    // Gives a name even when nothing has the focus, so a failed comparison stays readable.
    std::string Focused() {
        engine::Widget* w = world().Service<engine::UiFocus>().focused();
        return w ? w->gameObject().name() : "none";
    }
    engine::Button *big = nullptr, *left = nullptr, *right = nullptr, *ok = nullptr;
    engine::GameObject* dialogue = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(UiFocusTest, OffersTheReachableInteractableControlsInReadingOrder) {
    auto names = [this] {
        std::string out;
        for (engine::Widget* w : engine::UiFocus::Offered(world(), {800, 600})) out += w->gameObject().name() + " ";
        return out;
    };
    EXPECT_EQ(names(), "Big Left Right ") << "Left and Right are one row: their middles differ by 10";
    right->interactable = false;
    EXPECT_EQ(names(), "Big Left ");
    dialogue->SetActive(true);
    EXPECT_EQ(names(), "OK ") << "the dialogue covers the menu";
}

TEST_F(UiFocusTest, ArrowsAndTabMoveTheFocusAndTheFirstKeyOnlyShowsIt) {
    // Each step starts where the one before left the focus, so the order of rows matters. The
    // middles are Big (400, 450), Left (275, 230) and Right (575, 240). Down from Big, Left is 220
    // down and 125 across, Right 210 down and 175 across: the weight on the distance across makes
    // Left win.
    struct Case {
        std::vector<Key> keys;
        const char* focused;
    } steps[] = {
        {{Key::Down}, "Big"},             // the biggest control takes the focus; the key shows it
        {{Key::Down}, "Left"},            // the nearest below, the distance across weighing twice
        {{Key::Down}, "Left"},            // nothing further down
        {{Key::Right}, "Right"},
        {{Key::Up}, "Big"},
        {{Key::Tab}, "Left"},
        {{Key::Tab}, "Right"},
        {{Key::Tab}, "Big"},              // wraps
        {{Key::Shift, Key::Tab}, "Right"},  // back, wrapping
    };
    EXPECT_FALSE(world().Service<engine::UiFocus>().shown());
    for (const Case& c : steps) {
        Tap(c.keys);
        EXPECT_EQ(Focused(), c.focused);
    }
    EXPECT_TRUE(world().Service<engine::UiFocus>().shown());
    EXPECT_TRUE(clicked.empty());
}

TEST_F(UiFocusTest, ReturnAndSpacePressTheFocusedControlOnceAPressOfThePointerHidesIt) {
    Tap({Key::Return});
    EXPECT_TRUE(clicked.empty()) << "the first key shows the focus and presses nothing";
    Tap({Key::Return});
    Tap({Key::Space});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Big", "Big"}));
    // The point is outside all the buttons, so the press hides the focus without adding a click.
    world().Service<engine::Input>().PointerDown({10, 10});
    world().Service<engine::Input>().PointerUp({10, 10});
    Frames(2);
    EXPECT_FALSE(world().Service<engine::UiFocus>().shown());
    Tap({Key::Return});
    EXPECT_EQ(clicked.size(), 2u) << "back from the mouse, the first key shows the focus again";
}

TEST_F(UiFocusTest, AnOpenedDialogueTakesTheFocusAndItsCloseGivesItBack) {
    Tap({Key::Down});
    // The first Down only showed the focus on Big; this one moves it.
    Tap({Key::Down});
    ASSERT_EQ(Focused(), "Left");
    dialogue->SetActive(true);
    // No frame has run since the dialogue opened, so focused() has to notice the change when it is
    // asked.
    EXPECT_EQ(Focused(), "OK");
    dialogue->SetActive(false);
    EXPECT_EQ(Focused(), "Big") << "the control left behind was given up: the biggest takes it";
}

TEST_F(UiFocusTest, LeftAndRightMoveAFocusedSliderByATenthOfItsRange) {
    dialogue->SetActive(true);
    engine::GameObject& bar = world().CreateObject("Volume", dialogue);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.anchorMin = slider.anchorMax = slider.pivot = {0, 0};
    slider.offset = {200, 300};
    slider.size = {400, 300};  // bigger than OK: it takes the focus
    slider.SetValueWithoutNotify(0.5f);
    // This key shows the focus and leaves the value at 0.5. The next one is the first to move the
    // slider.
    Tap({Key::Right});
    ASSERT_EQ(Focused(), "Volume");
    Tap({Key::Right});
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    // A tenth of the range is 0.1 here, so three presses go 0.6, 0.5, 0.4, 0.3. The tolerance
    // allows for float steps adding up.
    Tap({Key::Left});
    Tap({Key::Left});
    Tap({Key::Left});
    EXPECT_NEAR(slider.value(), 0.3f, 1e-5f);
    Tap({Key::Down});
    EXPECT_EQ(Focused(), "OK") << "up and down still move between controls";
}

TEST_F(UiFocusTest, OneReturnPressesOneControlThoughTheScreensShortcutWaitsForItToo) {
    // The screen's own shortcut clicks Left on Return; the focus is on Big.
    engine::GameObject& holder = world().CreateObject("Menu");
    // Left becomes a child of the object that holds the shortcut naming it, while Big stays
    // outside.
    left->gameObject().SetParent(&holder);
    auto& menuKeys = holder.AddComponent<engine::KeyButton>();
    menuKeys.key = Key::Return;
    menuKeys.buttons = {"Left"};
    Tap({Key::Return});
    EXPECT_EQ(clicked, std::vector<std::string>{"Left"}) << "the key that shows the focus leaves the press to the shortcut";
    // The focus is showing now, so Big takes the key and the shortcut must not see it: a second
    // "Left" in the list would mean one press did two things.
    Tap({Key::Return});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Left", "Big"})) << "the focus took this press";
}

}  // namespace
