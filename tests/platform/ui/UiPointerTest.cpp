/*
 * Sends pointer events into a headless 800 x 600 world and checks which widget is hit, which
 * control acts on it and how widgets stack. The tests post an event to Input, let a frame run so
 * that UiPointer handles it, then look at the result. HitTest finds the topmost widget at a point,
 * HandlerFor turns that into the control that answers for it, and ScreenLayout::Collect gives the
 * drawing order behind both.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiPointer.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Vector2;

/// A 800 x 600 screen with a button of 200 x 100 whose bottom-left corner is at (100, 100).
class UiPointerTest : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        world().Service<engine::Screen>().SetSize(800, 600);
        world().Service<engine::UiPointer>();
        button = &Place<engine::Button>(world().CreateObject("Play"), {100, 100}, {200, 100});
        button->AddListener(this, [this] { ++clicks; });
    }
    // Adds a widget of the given type to the object, with anchors and pivot at zero so that corner
    // and size are its rect within the parent.
    template <class W>
    W& Place(engine::GameObject& o, Vector2 corner, Vector2 size) {
        auto& w = o.AddComponent<W>();
        w.anchorMin = w.anchorMax = w.pivot = {0, 0};
        w.offset = corner;
        w.size = size;
        return w;
    }
    engine::Input& input() { return world().Service<engine::Input>(); }
    // The frame between press and release lets the press be handled before the pointer lets go.
    // Two different points make a drag.
    void Tap(Vector2 down, Vector2 up) {
        input().PointerDown(down);
        Frames(1);
        input().PointerUp(up);
        Frames(1);
    }
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiPointerTest, PressAndReleaseOverTheButtonClicksIt) {
    Tap({150, 150}, {290, 190});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, ReleasingElsewhereOrPressingElsewhereDoesNotClick) {
    Tap({150, 150}, {500, 500});  // dragged off
    Tap({500, 500}, {150, 150});  // dragged on
    Tap({99, 150}, {99, 150});    // just outside the left edge
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerTest, TheHoveredHandlerIsTheOneUnderThePointerEachFrame) {
    auto& pointer = world().Service<engine::UiPointer>();
    // The button spans x 100 to 300 and y 100 to 200, so (299, 199) is just inside its top right
    // corner and (301, 150) just past its right edge.
    const struct {
        Vector2 at;
        bool overButton;
    } cases[] = {{{150, 150}, true}, {{500, 500}, false}, {{299, 199}, true}, {{301, 150}, false}};
    for (const auto& c : cases) {
        input().PointerMove(c.at);
        Frames(1);
        EXPECT_EQ(pointer.hovered(), c.overButton ? button : nullptr) << c.at.x << ", " << c.at.y;
    }
    input().PointerDown({150, 150});
    Frames(1);
    EXPECT_EQ(pointer.hovered(), button) << "held down over it";
    EXPECT_EQ(pointer.pressed(), button);
    input().PointerUp({150, 150});
    Frames(1);
    // The release is handled in the frame that follows it, which clears the pressed control.
    EXPECT_EQ(pointer.pressed(), nullptr);
}

TEST_F(UiPointerTest, LabelPassesThePressToItsButton) {
    auto& label = world().CreateObject("Label", &button->gameObject());
    auto& text = label.AddComponent<engine::Text>();
    // Stretched over its parent, the label is the topmost widget anywhere on the button.
    text.anchorMin = {0, 0};
    text.anchorMax = {1, 1};
    text.size = {0, 0};
    Tap({200, 150}, {200, 150});
    EXPECT_EQ(clicks, 1);
    // The hit is still the label itself; finding the button above it in the tree is a separate
    // step.
    EXPECT_EQ(engine::UiPointer::HitTest(world(), {200, 150}, {800, 600}), &text);
}

TEST_F(UiPointerTest, PanelDrawnOverTheButtonBlocksItUnlessClickThrough) {
    // A root made later is drawn over the earlier button, and this one fills the screen.
    auto& panel = Place<engine::Image>(world().CreateObject("Panel"), {0, 0}, {800, 600});
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 0);
    // Still drawn on top, but skipped by the hit test, so the press reaches the button.
    panel.raycastTarget = false;
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, NonInteractableButtonOnTopSwallowsThePress) {
    auto& top = Place<engine::Button>(world().CreateObject("Locked"), {100, 100}, {200, 100});
    // Being disabled stops the click but not the hit: the button still covers what is under it.
    top.interactable = false;
    int topClicks = 0;
    top.AddListener(&topClicks, [&] { ++topClicks; });
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(clicks, 0) << "the button underneath must not get the press";
}

TEST_F(UiPointerTest, SliderFollowsThePointerWhileHeld) {
    auto& slider = Place<engine::Slider>(world().CreateObject("Music"), {400, 400}, {200, 20});
    input().PointerDown({450, 410});
    Frames(1);
    // The track runs from x 400 to 600, so a press at 450 gives 50 / 200 without any movement.
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    input().PointerMove({900, 410});  // past the end
    Frames(1);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    // The release point counts too: 500 is halfway along, and the value drops from 1 to 0.5.
    input().PointerUp({500, 410});
    Frames(1);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    // Were the slider still held, this would set it to 0.1.
    input().PointerMove({420, 410});  // not held: no change
    Frames(1);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

TEST_F(UiPointerTest, ToggleFlipsOnClickAndInactiveWidgetsAreNotHit) {
    auto& toggle = Place<engine::Toggle>(world().CreateObject("Consent"), {500, 100}, {40, 40});
    Tap({520, 120}, {520, 120});
    EXPECT_FALSE(toggle.isOn());
    toggle.gameObject().SetActive(false);
    // Nothing else lies at this point, as the button ends at x 300, so hiding the toggle leaves no
    // hit at all.
    EXPECT_EQ(engine::UiPointer::HitTest(world(), {520, 120}, {800, 600}), nullptr);
    button->gameObject().SetActive(false);
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerTest, CollectListsWidgetsInDrawingOrder) {
    auto& panel = world().CreateObject("Panel");
    auto& img = Place<engine::Image>(panel, {0, 0}, {800, 600});
    auto& child = world().CreateObject("Caption", &panel);
    auto& caption = child.AddComponent<engine::Text>();
    const auto placed = engine::ScreenLayout::Collect(world(), {800, 600});
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].widget, button);
    EXPECT_EQ(placed[1].widget, &img);
    EXPECT_EQ(placed[2].widget, &caption);
    // The caption was given no placement, so this is the default one: 100 x 100, centred on its
    // 800 x 600 parent, from 400 - 50 and 300 - 50.
    EXPECT_EQ(placed[2].rect, (engine::Rect{350, 250, 100, 100}));
}

TEST_F(UiPointerTest, ARootWithAHigherSortingOrderIsDrawnAndHitAboveLaterRoots) {
    // An overlay made first, with the fixture's button made before it too, then a panel made last.
    auto& overlayObject = world().CreateObject("Overlay");
    auto& overlay = Place<engine::Button>(overlayObject, {100, 100}, {200, 200});
    overlay.sortingOrder = 10;
    auto& overlayLabel = world().CreateObject("Label", &overlayObject).AddComponent<engine::Text>();
    auto& later = Place<engine::Button>(world().CreateObject("Later"), {100, 100}, {200, 200});
    auto& below = Place<engine::Image>(world().CreateObject("Below"), {0, 0}, {50, 50});
    below.sortingOrder = -1;
    const auto placed = engine::ScreenLayout::Collect(world(), {800, 600});
    // Roots sort by sortingOrder, here -1, 0, 0, 10, and equal ones keep the order they were made
    // in. A child comes right after its parent.
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed[0].widget, &below);
    EXPECT_EQ(placed[1].widget, button);
    EXPECT_EQ(placed[2].widget, &later);
    EXPECT_EQ(placed[3].widget, &overlay);
    EXPECT_EQ(placed[4].widget, &overlayLabel);  // children go with their root
    // The label's default 100 x 100 rect is centred on the overlay, which puts this point at its
    // middle.
    EXPECT_EQ(engine::UiPointer::HitTest(world(), {200, 200}, {800, 600}), &overlayLabel);
    EXPECT_EQ(engine::UiPointer::HandlerFor(engine::UiPointer::HitTest(world(), {200, 200}, {800, 600})), &overlay);
}

}  // namespace

namespace {

TEST_F(UiPointerTest, ASliderAtEitherEndTakesAPressAnywhereOnItsKnob) {
    // 400 x 40 at (200, 300): the knob's radius is 0.45 of 40 = 18, centred on the track's end.
    auto& slider = Place<engine::Slider>(world().CreateObject("Volume"), {200, 300}, {400, 40});
    struct Case {
        float value, x;
        bool grabbed;
    };
    const Case cases[] = {
        {1, 615, true},   // the right half of the knob at the maximum, beyond the slider's rect
        {0, 185, true},   // the left half at the minimum
        {1, 620, false},  // just past the knob
    };
    for (const Case& c : cases) {
        // Set before the press, because the knob's place, and so the area that can be grabbed,
        // follows the value.
        slider.SetValue(c.value);
        input().PointerDown({c.x, 320});
        Frames(1);
        // Read before the release, which clears it.
        const bool grabbed = world().Service<engine::UiPointer>().pressed() == &slider;
        input().PointerUp({c.x, 320});
        Frames(1);
        EXPECT_EQ(grabbed, c.grabbed) << "value " << c.value << " at x " << c.x;
        // A grab beyond the end of the track is held to 1 or 0, with x 400 as the track's middle.
        // A miss must leave the value alone.
        EXPECT_FLOAT_EQ(slider.value(), c.grabbed ? (c.x > 400 ? 1.0f : 0.0f) : c.value) << "at x " << c.x;
    }
}

}  // namespace
