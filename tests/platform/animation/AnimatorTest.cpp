/*
 * Builds animators from small JSON state machines, steps a headless world frame by frame and
 * checks which state each one ends in. Triggers are set between frames, from a component callback
 * or from an event listener, and take effect when a later animator update consumes them, so most
 * checks follow a call that advances time. Time in state, enabling, events and exit transitions
 * are checked the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/resources/ComponentTypes.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace {

const char* kCharacter = R"({
    "states": ["Idle", "Run", "Caught"],
    "defaultState": "Idle",
    "transitions": [
        {"trigger": "Run", "from": "any", "to": "Run"},
        {"trigger": "Idle", "from": "any", "to": "Idle"},
        {"trigger": "Caught", "from": "any", "to": "Caught"},
        {"trigger": "Hop", "from": "Idle", "to": "Run"}
    ]})";

// The events are listed out of time order on purpose to the test below, which hears Began (0)
// before OnFadeCompleted (0.5). The last transition has no trigger: it is taken once FadeIn has
// played out.
const char* kFader = R"({
    "states": ["Clear", {"name": "FadeOut", "length": 0.5, "loop": false,
                         "events": [{"time": 0.5, "name": "OnFadeCompleted"}, {"time": 0, "name": "Began"}]},
              {"name": "FadeIn", "length": 0.5, "loop": false}],
    "transitions": [
        {"trigger": "FadeOut", "from": "any", "to": "FadeOut"},
        {"trigger": "FadeIn", "from": "FadeOut", "to": "FadeIn"},
        {"from": "FadeIn", "to": "Clear"}
    ],
    "updateMode": "UnscaledTime"})";

class AnimatorTest : public testsupport::HeadlessWorld {
protected:
    // The static_cast holds only because the prototype is always requested under the type name
    // "Animator".
    engine::Animator& Make(const char* json, const char* name = "character") {
        auto make = engine::ComponentTypes::Prototype("Animator", engine::Json::parse(json));
        EXPECT_TRUE(make);
        return static_cast<engine::Animator&>(world().CreateObject(name).Attach(make()));
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndTakesTriggersAtTheNextUpdate) {
    auto& anim = Make(kCharacter);
    // The default state is readable before any frame has run.
    EXPECT_EQ(anim.GetCurrentStateName(0), "Idle");
    anim.SetTrigger("Run");
    EXPECT_EQ(anim.GetCurrentStateName(), "Idle") << "a trigger waits for the animator update";
    EXPECT_TRUE(anim.IsTriggerPending("Run"));
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Run"));
    EXPECT_FALSE(anim.IsTriggerPending("Run"));
    EXPECT_EQ(anim.GetCurrentStateName(1), "") << "only layer 0 exists";
}

// Both triggers are consumed in one update: Idle to Run to Caught. The second half separates
// setting order from the order of the transition list, where Idle comes before Caught; going by
// the list would end in Caught.
TEST_F(AnimatorTest, TriggersTakeTransitionsInTheOrderTheyWereSet) {
    auto& anim = Make(kCharacter);
    anim.SetTrigger("Run");
    anim.SetTrigger("Caught");
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Caught"));
    anim.SetTrigger("Caught");
    anim.SetTrigger("Idle");
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerWithoutATransitionFromTheCurrentStateIsDropped) {
    auto& anim = Make(kCharacter);
    anim.SetTrigger("Run");
    Frames(1);
    anim.SetTrigger("Hop");  // only from Idle
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Run"));
    EXPECT_FALSE(anim.IsTriggerPending("Hop"));
    anim.SetTrigger("Idle");
    // Two frames, because a Hop still pending on arrival in Idle could fire in the second one and
    // lead back to Run.
    Frames(2);
    EXPECT_TRUE(anim.IsInState("Idle")) << "the dropped Hop must not fire later";
}

TEST_F(AnimatorTest, RepeatedTriggerIntoTheCurrentStateDoesNotRestartIt) {
    auto& anim = Make(kCharacter);
    anim.SetTrigger("Run");
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        anim.SetTrigger("Run");
        Frames(1);
    }
    EXPECT_TRUE(anim.IsInState("Run"));
    // The entry frame counts too: 1 + 10 = 11 frames. A restart on each trigger would leave about
    // one.
    EXPECT_NEAR(anim.stateTime(), 11 * kFrame, 1e-4);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    auto& anim = Make(kCharacter);
    anim.SetTrigger("Run");
    anim.ResetTrigger("Run");
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerSetInFixedUpdateShowsInTheSameFramesUpdate) {
    struct Driver : engine::Component {
        engine::Animator* anim = nullptr;
        std::string seenInUpdate;
        void FixedUpdate() override { anim->SetTrigger("Run"); }
        void Update() override { seenInUpdate = anim->GetCurrentStateName(); }
    };
    auto& anim = Make(kCharacter);
    auto& driver = anim.gameObject().AddComponent<Driver>();
    // Must be set before the first frame, since both callbacks dereference it.
    driver.anim = &anim;
    Frames(1);  // 1/60 s runs no physics step yet; the next frame does
    Frames(1);
    EXPECT_EQ(driver.seenInUpdate, "Run");
}

TEST_F(AnimatorTest, StateTimeFollowsScaledTimeAndStopsWhenDisabled) {
    auto& anim = Make(kCharacter);
    world().time().timeScale = 0.5f;
    Frames(6);
    // Six frames at half speed add up to three frames of state time.
    EXPECT_NEAR(anim.stateTime(), 3 * kFrame, 1e-4);
    anim.SetEnabled(false);
    Frames(6);
    EXPECT_NEAR(anim.stateTime(), 3 * kFrame, 1e-4);
}

TEST_F(AnimatorTest, ReEnablingReturnsToTheDefaultStateAndClearsTriggers) {
    auto& anim = Make(kCharacter);
    anim.SetTrigger("Run");
    Frames(1);
    anim.gameObject().SetActive(false);
    // Set while the object is inactive. If it survived reactivation, the next frame would end in
    // Caught rather than Idle.
    anim.SetTrigger("Caught");
    anim.gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Idle"));
}

TEST_F(AnimatorTest, StateEventsFireOnceAndExitTransitionsMoveOn) {
    auto& anim = Make(kFader, "fader");
    std::vector<std::string> heard;
    // The address of heard serves as the key by which the listener is removed later.
    anim.AddEventListener(&heard, [&](const std::string& name) {
        heard.push_back(name);
        if (name == "OnFadeCompleted") anim.SetTrigger("FadeIn");
    });
    world().time().timeScale = 0;  // the fader runs on real time
    anim.SetTrigger("FadeOut");
    Frames(1);
    EXPECT_TRUE(anim.IsInState("FadeOut"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Began"}));
    Seconds(0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Began", "OnFadeCompleted"}));
    // Gives the animator an update in which to take the FadeIn trigger set by the listener.
    Frames(1);
    EXPECT_TRUE(anim.IsInState("FadeIn"));
    // Longer than FadeIn's 0.5 s, so the triggerless transition to Clear is due.
    Seconds(0.6f);
    EXPECT_TRUE(anim.IsInState("Clear"));
    EXPECT_EQ(heard.size(), 2u) << "events fire once per entry";
    anim.RemoveEventListener(&heard);
    // Replays FadeOut past both event times; the count stays at 2 because the listener is gone.
    anim.SetTrigger("FadeOut");
    Seconds(1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AnimatorTest, TransitionsToUnknownStatesAreSkippedWithAWarning) {
    // Capture has to start before Make, as the warning is logged while the controller is being
    // loaded.
    testsupport::LogCapture log;
    auto& anim = Make(R"({"states": ["A", "B"], "defaultState": "B",
        "transitions": [{"trigger": "go", "from": "B", "to": "Nowhere"}, {"trigger": "go", "from": "any", "to": "A"}]})");
    EXPECT_EQ(anim.transitions.size(), 1u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("\"Nowhere\""), std::string::npos);
    anim.SetTrigger("go");
    Frames(1);
    EXPECT_TRUE(anim.IsInState("A"));
}

// With no defaultState, the first listed state is current even while disabled, but its time stays
// at exactly 0 until the animator is enabled.
TEST_F(AnimatorTest, TemplateCanShipItDisabled) {
    auto& anim = Make(R"({"states": ["Fall"], "enabled": false})", "hole");
    EXPECT_FALSE(anim.enabled());
    EXPECT_EQ(anim.GetCurrentStateName(), "Fall");
    Frames(3);
    EXPECT_EQ(anim.stateTime(), 0);
    anim.SetEnabled(true);
    Frames(3);
    EXPECT_GT(anim.stateTime(), 0);
}

}  // namespace
