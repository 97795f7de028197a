/*
 * Works out widget rectangles from anchors, offset, size and pivot, first against the screen, then
 * inside a parent widget, and last under a layout group that replaces the position along its axis.
 * The origin is the bottom-left corner and y grows upwards. Rectangles are computed when asked
 * for, so the tests change a widget, the screen or the group and simply ask again.
 */
#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Rect;
using engine::Vector2;

// Width is the anchor span times the parent's width, plus `size`. The pivot's position is the
// point that far along the anchor span, plus `offset`. For "stretch with margins" that gives 800 -
// 20 = 780 wide, with its left edge at 400 - 0.5 * 780 = 10. Height and y work the same way, so a
// negative size means margins.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, offset, size, pivot;
    Rect expected;  // on a 800 x 600 screen
};

class ScreenLayoutTest : public testsupport::HeadlessWorld {};

TEST_F(ScreenLayoutTest, AnchorsOffsetSizeAndPivotGiveTheRect) {
    const LayoutCase cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {350, 275, 100, 50}},
        {"offset moves the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {0.5f, 0.5f}, {360, 255, 100, 50}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {5, 5}, {40, 30}, {0, 0}, {5, 5, 40, 30}},
        {"top-right corner", {1, 1}, {1, 1}, {-10, -10}, {40, 30}, {1, 1}, {750, 560, 40, 30}},
        {"full stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0, 800, 600}},
        {"stretch with margins", {0, 0}, {1, 1}, {0, 0}, {-20, -40}, {0.5f, 0.5f}, {10, 20, 780, 560}},
        {"top strip", {0, 1}, {1, 1}, {0, 0}, {0, 80}, {0.5f, 1}, {0, 520, 800, 80}},
        {"half width box", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0, 60}, {0.5f, 0.5f}, {200, 270, 400, 60}},
    };
    // One widget serves all cases, which works because each case sets all five layout fields.
    auto& o = world().CreateObject("w");
    auto& w = o.AddComponent<engine::Text>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.anchorMin = c.anchorMin;
        w.anchorMax = c.anchorMax;
        w.offset = c.offset;
        w.size = c.size;
        w.pivot = c.pivot;
        EXPECT_EQ(engine::ScreenLayout::RectOf(w, {800, 600}), c.expected);
    }
}

TEST_F(ScreenLayoutTest, ChildIsLaidOutInsideTheNearestWidgetAncestor) {
    auto& panel = world().CreateObject("panel");
    auto& p = panel.AddComponent<engine::Text>();
    p.anchorMin = {0, 0};
    p.anchorMax = {0, 0};
    p.pivot = {0, 0};
    p.offset = {100, 50};
    p.size = {200, 100};
    // A plain object in between does not count as a parent rectangle.
    auto& group = world().CreateObject("group", &panel);
    // The nearest ancestor with a widget is the panel, two levels up. Anchors spanning its full
    // width and lower half give 200 x 50 at the panel's own corner.
    auto& label = world().CreateObject("label", &group);
    auto& t = label.AddComponent<engine::Text>();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 0.5f};
    t.size = {0, 0};
    EXPECT_EQ(engine::ScreenLayout::RectOf(t, {800, 600}), (Rect{100, 50, 200, 50}));
}

TEST_F(ScreenLayoutTest, ScreenRectFollowsTheWorldScreen) {
    auto& o = world().CreateObject("w");
    auto& w = o.AddComponent<engine::Text>();
    w.anchorMin = {0, 0};
    w.anchorMax = {1, 1};
    w.size = {0, 0};
    // The rectangle follows the size held by the world's Screen service, with no layout call in
    // between.
    world().Service<engine::Screen>().SetSize(1024, 768);
    EXPECT_EQ(w.ScreenRect(), (Rect{0, 0, 1024, 768}));
    world().Service<engine::Screen>().SetSize(0, -5);  // a minimised window
    // Zero and negative sizes are raised to 1, so the screen never has an empty or inverted area.
    EXPECT_EQ(w.ScreenRect(), (Rect{0, 0, 1, 1}));
}

}  // namespace

namespace {

TEST_F(ScreenLayoutTest, ALayoutGroupCentresTheActiveItemsWithNoGapForAHiddenOne) {
    // A 600 x 400 window in the middle of 800 x 600; three buttons of 100 and 200 in a row, 20 apart.
    auto& window = world().CreateObject("Window");
    auto& frame = window.AddComponent<engine::Image>();
    frame.size = {600, 400};
    auto& group = window.AddComponent<engine::LayoutGroup>();
    group.spacing = 20;
    // Items are the names of child objects. The group finds its members through them.
    group.items = {"Menu", "Replay", "Next"};
    auto button = [&](const char* name, float width) -> engine::Image& {
        auto& w = world().CreateObject(name, &window).AddComponent<engine::Image>();
        w.size = {width, 50};
        w.offset = {999, -100};  // replaced along the row; kept across it
        return w;
    };
    auto& menu = button("Menu", 100);
    auto& replay = button("Replay", 200);
    auto& next = button("Next", 100);
    const Vector2 screen{800, 600};
    // All three: 100 + 20 + 200 + 20 + 100 = 440 wide, from 180 to 620.
    EXPECT_EQ(engine::ScreenLayout::RectOf(menu, screen), (Rect{180, 175, 100, 50}));
    // Each item starts where the previous one ends plus the spacing: 180 + 100 + 20 = 300, then
    // 300 + 200 + 20 = 520. Across the row the offset still counts: 300 - 100 - 25 = 175.
    EXPECT_EQ(engine::ScreenLayout::RectOf(replay, screen), (Rect{300, 175, 200, 50}));
    EXPECT_EQ(engine::ScreenLayout::RectOf(next, screen), (Rect{520, 175, 100, 50}));
    // Replay hidden (a custom match): the other two close up around the middle.
    replay.gameObject().SetActive(false);
    // The hidden item loses both its width and its spacing: 100 + 20 + 100 = 220, centred on 400,
    // starts at 290.
    EXPECT_EQ(engine::ScreenLayout::RectOf(menu, screen), (Rect{290, 175, 100, 50}));
    EXPECT_EQ(engine::ScreenLayout::RectOf(next, screen), (Rect{410, 175, 100, 50}));
    // A column runs top to bottom around `center`.
    group.vertical = true;
    group.center = 10;
    // Replay is still hidden, so the column is 50 + 20 + 50 = 120 high around 300 + 10 = 310 and
    // its top is at 370. Menu takes 320 to 370 and Next 250 to 300. The x offset of 999 now lies
    // across the axis and applies again: 400 + 999 - 50 = 1349.
    EXPECT_EQ(engine::ScreenLayout::RectOf(menu, screen), (Rect{1349, 320, 100, 50}));
    EXPECT_EQ(engine::ScreenLayout::RectOf(next, screen), (Rect{1349, 250, 100, 50}));
}

}  // namespace
