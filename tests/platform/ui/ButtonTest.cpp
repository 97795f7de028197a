/*
 * Clicks a button in a headless world and checks which listeners ran, in what order, and whether
 * `Click()` reported success. Listeners are registered under the address of some object, and that
 * address is also the key for removing them. `SetUp` gives each test a button with two listeners
 * that write their names to `calls`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/ComponentTypes.h"
#include "platform/ui/Button.h"
#include "support/HeadlessWorld.h"

namespace {

class ButtonTest : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        object = &world().CreateObject("PlayButton");
        button = &object->AddComponent<engine::Button>();
        button->AddListener(&a, [this] { calls.push_back("a"); });
        button->AddListener(&b, [this] { calls.push_back("b"); });
    }
    // Both pointers are borrowed from the world that `HeadlessWorld` provides, so the base `SetUp`
    // has to run before they are filled.
    engine::GameObject* object = nullptr;
    engine::Button* button = nullptr;
    std::vector<std::string> calls;
    // Only the addresses matter: they are two distinct listener ids, and the values are never
    // read.
    int a = 0, b = 0;
};

TEST_F(ButtonTest, ClickRunsListenersInOrder) {
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ButtonTest, ClickDoesNothingWhenNotInteractableInactiveOrDisabled) {
    struct Case {
        const char* name;
        void (*apply)(engine::GameObject&, engine::Button&);
    } cases[] = {
        {"not interactable", [](engine::GameObject&, engine::Button& btn) { btn.interactable = false; }},
        {"inactive object", [](engine::GameObject& o, engine::Button&) { o.SetActive(false); }},
        {"disabled component", [](engine::GameObject&, engine::Button& btn) { btn.SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(*object, *button);
        EXPECT_FALSE(button->Click());
        EXPECT_TRUE(calls.empty());
        // All three switches are turned back on after each case, so the next one is blocked by its
        // own cause alone.
        button->interactable = true;
        object->SetActive(true);
        button->SetEnabled(true);
    }
}

TEST_F(ButtonTest, InactiveParentBlocksTheClick) {
    auto& panel = world().CreateObject("Panel");
    object->SetParent(&panel);
    // The button's own object stays active; switching off an ancestor is enough to block the
    // click.
    panel.SetActive(false);
    EXPECT_FALSE(button->Click());
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, ListenerRemovingItselfDuringTheClickStillLetsTheOthersRun) {
    int self = 0;
    // Drops the listeners from `SetUp` so that the self-removing one can sit between the other
    // two.
    button->RemoveAllListeners();
    button->AddListener(&a, [this] { calls.push_back("a"); });
    button->AddListener(&self, [this, &self] {
        calls.push_back("once");
        // Changes the listener list while the click is walking through it. The first click must
        // still reach "b", and the second gives only "a" and "b".
        button->RemoveListener(&self);
    });
    button->AddListener(&b, [this] { calls.push_back("b"); });
    button->Click();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "once", "b", "a", "b"}));
}

TEST_F(ButtonTest, RemoveListenerTakesEveryListenerOfThatId) {
    button->AddListener(&a, [this] { calls.push_back("a2"); });
    // The id now has two listeners, "a" from `SetUp` and "a2", and a single call removes both.
    button->RemoveListener(&a);
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    button->RemoveAllListeners();
    EXPECT_EQ(button->listenerCount(), 0u);
}

TEST_F(ButtonTest, TemplateSetsInteractableAndColour) {
    auto make = engine::ComponentTypes::Prototype(
        "Button", engine::Json::parse(R"({"interactable": false, "color": [0, 1, 0, 0.5]})"));
    ASSERT_TRUE(make);
    // The cast isn't checked at run time; it relies on the "Button" prototype creating a Button.
    auto btn = std::static_pointer_cast<engine::Button>(make());
    EXPECT_FALSE(btn->interactable);
    EXPECT_EQ(btn->color, (engine::Color{0, 1, 0, 0.5f}));
}

}  // namespace
