/*
 * Checks that a Toggle, which starts on, flips by code and by click, tells its listeners only
 * about real changes, and takes its first state from a template.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/resources/ComponentTypes.h"
#include "platform/ui/Toggle.h"
#include "support/HeadlessWorld.h"

namespace {

class ToggleTest : public testsupport::HeadlessWorld {};

TEST_F(ToggleTest, ListenersHearChangesOnly) {
    auto& t = world().CreateObject("PrivacyToggle").AddComponent<engine::Toggle>();
    std::vector<bool> heard;
    t.AddListener(&heard, [&heard](bool on) { heard.push_back(on); });
    t.SetIsOn(true);  // already on
    t.SetIsOn(false);
    t.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t.Click());
    // The first false comes from SetIsOn and the second from Click, which flips the state that was
    // set back to true in silence.
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    EXPECT_FALSE(t.isOn());
}

TEST_F(ToggleTest, ClickIsIgnoredWhenNotInteractableOrInactive) {
    auto& o = world().CreateObject("ConsentToggle");
    auto& t = o.AddComponent<engine::Toggle>();
    int calls = 0;
    t.AddListener(&calls, [&calls](bool) { ++calls; });
    t.interactable = false;
    EXPECT_FALSE(t.Click());
    // Turned back on so that the inactive object alone can refuse the next click.
    t.interactable = true;
    o.SetActive(false);
    EXPECT_FALSE(t.Click());
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(calls, 0);
}

TEST_F(ToggleTest, TemplateSetsTheState) {
    auto make = engine::ComponentTypes::Prototype("Toggle",
                                                  engine::Json::parse(R"({"isOn": false, "interactable": false})"));
    ASSERT_TRUE(make);
    auto t = std::static_pointer_cast<engine::Toggle>(make());
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(t->interactable);
}

}  // namespace
