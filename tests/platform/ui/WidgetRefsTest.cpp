/*
 * Checks the free functions that change widgets through an engine::Ref: a live reference passes
 * the change on to its target, while an empty one, or one whose target was destroyed, makes the
 * call do nothing. Both halves run in one test on the same objects, so the values set first are
 * the state that the later calls must leave alone.
 */
#include "platform/ui/WidgetRefs.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/HeadlessWorld.h"

namespace {

class WidgetRefsTest : public testsupport::HeadlessWorld {};

TEST_F(WidgetRefsTest, LiveReferencesAreSetAndEmptyOrDestroyedOnesAreSkipped) {
    engine::GameObject& panel = world().CreateObject("Panel");
    engine::Button& button = world().CreateObject("Buy").AddComponent<engine::Button>();
    engine::Text& label = world().CreateObject("Label").AddComponent<engine::Text>();
    engine::Image& bar = world().CreateObject("Bar").AddComponent<engine::Image>();

    engine::SetActive(engine::Ref<engine::GameObject>(panel), false);
    // Given a component reference, SetActive switches the object that owns the component, which is
    // why the check below reads button.gameObject().
    engine::SetActive(engine::Ref<engine::Button>(button), false);
    engine::SetInteractable(engine::Ref<engine::Button>(button), false);
    engine::SetText(engine::Ref<engine::Text>(label), "3 coins");
    engine::SetFill(engine::Ref<engine::Image>(bar), 0.25f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(button.gameObject().activeSelf());
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(label.text(), "3 coins");
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f);

    // A reference the template left empty, and one to a destroyed label: nothing happens.
    const engine::Ref<engine::Text> gone(label);
    // The label must not be touched after this; only the reference taken beforehand may still be
    // asked, and the frame run next comes before it is expected to report its target dead.
    world().Destroy(&label.gameObject());
    Frames(1);
    ASSERT_FALSE(gone.IsAlive());
    engine::SetText(gone, "lost");
    engine::SetActive(engine::Ref<engine::GameObject>(), true);
    engine::SetActive(engine::Ref<engine::Button>(), true);
    engine::SetInteractable(engine::Ref<engine::Button>(), true);
    engine::SetText(engine::Ref<engine::Text>(), "none");
    engine::SetFill(engine::Ref<engine::Image>(), 1.0f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(button.interactable);
}

}  // namespace
