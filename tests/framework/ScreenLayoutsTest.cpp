// Every screen of the game laid out headless on the shapes of window a player may have, from
// 4:3 to 21:9: nothing drawn leaves the screen, and no two panels side by side cover each other.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/MenuFixture.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiScriptRunner.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::ScreenLayout;
using engine::Widget;

/// A screen as the player sees it: one root panel shown, and these objects below it (paths
/// from the root) shown as well, everything else as authored.
struct ScreenCase {
    const char* name;
    const char* root;
    std::vector<const char*> shown;
    std::vector<const char*> hidden = {};
};

/// Window shapes as canvas widths (the canvas is always 720 high): 4:3, 16:10, 16:9, 21:9.
constexpr float kWidths[] = {960, 1152, 1280, 1680};

/// Whether the widget puts something on the screen (a transparent picture does not).
bool Drawn(const Widget& w) {
    if (auto* img = dynamic_cast<const engine::Image*>(&w)) return img->color.a > 0.01f;
    if (auto* text = dynamic_cast<const engine::Text*>(&w)) return !text->text().empty();
    return dynamic_cast<const engine::Button*>(&w) || dynamic_cast<const engine::Slider*>(&w) ||
           dynamic_cast<const engine::Toggle*>(&w);
}

/// A backdrop stretched over its parent (a dialogue's dimming) holds panels, it is not one.
/// A panel that holds a sibling whole (a bar behind its buttons, a highlight on its control)
/// covers nothing either; panels that overlap in part do.
bool Stretched(const Widget& w) { return w.anchorMin.x == 0 && w.anchorMin.y == 0 && w.anchorMax.x == 1 && w.anchorMax.y == 1; }

constexpr float kTouch = 0.5f;  // panels may touch

bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kTouch < b.xMax() && b.x + kTouch < a.xMax() && a.y + kTouch < b.yMax() && b.y + kTouch < a.yMax();
}

/// `outer` holds `inner` whole: a bar behind its buttons, a highlight on its control.
bool Holds(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x + kTouch && outer.y <= inner.y + kTouch && inner.xMax() <= outer.xMax() + kTouch &&
           inner.yMax() <= outer.yMax() + kTouch;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "]";
    return s.str();
}

class ScreenLayoutsTest : public testsupport::MenuFixture {
protected:
    void Show(const ScreenCase& c) {
        for (const auto& o : world().objects())
            if (o->IsAlive() && !o->parent() && o->GetComponent<Widget>() && o->name() != c.root &&
                o->GetComponent<Widget>()->sortingOrder < 900)
                o->SetActive(false);  // one panel at a time; the fader and test ads stay
        GameObject& root = Panel(c.root);
        root.SetActive(true);
        for (const char* path : c.shown) {
            GameObject* o = root.FindChildPath(path);
            ASSERT_NE(o, nullptr) << c.name << ": no " << path;
            for (GameObject* up = o; up && up != &root; up = up->parent()) up->SetActive(true);
        }
        for (const char* path : c.hidden)
            if (GameObject* o = root.FindChildPath(path)) o->SetActive(false);
    }

    /// Every drawn widget of the shown panel, checked at one canvas width.
    void Check(const ScreenCase& c, float width) {
        const engine::Vector2 screen{width, engine::UiCanvas::kReferenceHeight};
        const auto placed = ScreenLayout::Collect(world(), screen);
        struct Panel {
            const GameObject* object;
            Rect rect;
        };
        std::vector<Panel> panels;
        for (const auto& p : placed) {
            const GameObject& o = p.widget->gameObject();
            const GameObject* top = &o;
            while (top->parent()) top = top->parent();
            if (top->name() != c.root || !Drawn(*p.widget)) continue;
            const Rect& r = p.rect;
            const std::string where = std::string(c.name) + " at " + std::to_string(int(width)) + " x 720: " +
                                      engine::UiScriptRunner::PathOf(o) + " " + Describe(r);
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= width + 0.5f && r.yMax() <= 720.5f)
                << where << " leaves the screen";
            // Panels: the first drawn picture or control of an object; texts sit on them.
            if (dynamic_cast<const engine::Text*>(p.widget) || Stretched(*p.widget) || o.GetComponent<Widget>() != p.widget)
                continue;
            for (const Panel& other : panels)
                if (other.object->parent() == o.parent() && Overlap(other.rect, r) && !Holds(other.rect, r) &&
                    !Holds(r, other.rect))
                    ADD_FAILURE() << where << " overlaps " << engine::UiScriptRunner::PathOf(*other.object) << " "
                                  << Describe(other.rect);
            panels.push_back({&o, r});
        }
    }
};

TEST_F(ScreenLayoutsTest, EveryScreenFitsFrom4By3To21By9WithNoPanelOverAnother) {
    OpenScene();
    Frames(2);
    const std::vector<ScreenCase> cases = {
        {"main menu", "MainMenu", {}},
        {"menu settings", "MainMenu", {"SettingsScreen"}},
        {"quit question", "MainMenu", {"ExitScreen"}},
        {"mode selection", "ModeSelection", {}},
        {"custom setup", "CustomGameSelection", {}},
        {"characters", "PlayerSelection", {}},
        {"characters, buying", "PlayerSelection", {"BuyCoinsButton", "BuyMoneyButton"}},
        {"store", "Store", {"StorePanel"}},
        {"match, tap to play", "GamePlay", {"TapToPlay", "ScorePanel", "SubLevelPanel"}},
        {"match, countdown", "GamePlay", {"StartCounter", "ScorePanel", "SubLevelPanel"}},
        {"pause", "GamePlay", {"PauseDialogue", "ScorePanel", "SubLevelPanel"}},
        {"leave question", "GamePlay", {"ExitDialogue"}},
        {"match settings", "GamePlay", {"Settings"}},
        {"win", "GamePlay", {"GameWinDialogue", "RewardPanel"}, {"StartCounter"}},
        {"loss with revive", "GamePlay", {"GameLooseDialogue", "RewardPanel", "ReviveButton"}, {"StartCounter"}},
    };
    for (const ScreenCase& c : cases) {
        Show(c);
        for (const float width : kWidths) Check(c, width);
    }
}

}  // namespace
