// The main menu's settings overlay and the match's read and look alike: the same captions,
// the same button names, and every part at the same place and size.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "framework/MenuFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace {

/// Each widget below `root` by its path from there: its kind, text and placement.
std::map<std::string, std::string> Parts(const engine::GameObject& root, const std::string& path = "") {
    std::map<std::string, std::string> parts;
    for (const engine::GameObject* child : root.children()) {
        const std::string at = path + "/" + child->name();
        std::ostringstream out;
        for (const engine::Widget* w : child->GetComponents<engine::Widget>()) {
            out << (dynamic_cast<const engine::Text*>(w)     ? "text "
                    : dynamic_cast<const engine::Slider*>(w) ? "slider "
                                                             : "widget ");
            if (const auto* t = dynamic_cast<const engine::Text*>(w))
                out << '"' << t->text() << "\" " << t->fontSize << ' ';
            out << "anchors " << w->anchorMin.x << ',' << w->anchorMin.y << ' ' << w->anchorMax.x << ','
                << w->anchorMax.y << " at " << w->offset.x << ',' << w->offset.y << " size " << w->size.x << ','
                << w->size.y << "; ";
        }
        parts[at] = out.str();
        parts.merge(Parts(*child, at));
    }
    return parts;
}

class SettingsOverlaysTest : public testsupport::MenuFixture {};

TEST_F(SettingsOverlaysTest, TheMenusAndTheMatchsSettingsReadAndLookAlike) {
    OpenScene();
    const engine::GameObject* menu = Panel("MainMenu").FindChildPath("SettingsScreen/Window");
    const engine::GameObject* match = Panel("GamePlay").FindChildPath("Settings/Window");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(match, nullptr);
    const auto menuParts = Parts(*menu), matchParts = Parts(*match);
    EXPECT_EQ(menuParts, matchParts);
    EXPECT_GE(menuParts.size(), 7u) << "title, two captions, two sliders, two buttons";
    EXPECT_EQ(menuParts.at("/DiscardButton/Label").find("\"CANCEL\""), 5u);
}

}  // namespace
