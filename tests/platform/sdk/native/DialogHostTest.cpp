/*
 * Runs native alerts through the dialog host and checks who answers them: a scripted line, the
 * default button when headless, or the player when the dialog is drawn in a window. Each test
 * queues alerts with ShowAlert and runs frames so that the host can work through them. It then
 * compares the "title:label" strings that the completions recorded. Windowed tests reach the drawn
 * widgets by object name, from NativeDialog through Panel to Button1 and onwards, and answer with
 * pointer input or with Press.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/sdk/native/NativeFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointer.h"
#include "support/LogCapture.h"

namespace {

using namespace engine::native;

/// Alerts through the system UI, answered headless or drawn as widgets on a 1280 x 720 screen.
class DialogHostTest : public testsupport::NativeFixture {
protected:
    void SetUp() override {
        // The base set-up creates the services first. The screen size set after it equals the one
        // passed to ScreenLayout below, so that computed rectangles and pointer positions agree.
        NativeFixture::SetUp();
        world().Service<engine::Screen>().SetSize(1280, 720);
    }
    void Alert(const std::string& title, std::vector<std::string> buttons) {
        // The lambda takes its own copy of the title, because it runs in a later frame when the
        // argument may be gone. Title and label are joined, as in "A:Purchase", so one vector
        // shows which alert was answered, with what, and in which order.
        native().ui().ShowAlert(title, "Message of " + title, std::move(buttons),
                                [this, title](const std::string& b) { answers.push_back(title + ":" + b); });
    }
    void Script(const std::string& line) {
        std::string error;
        // A failed ASSERT leaves only this helper, so the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(native().answers().ParseLine(line, error)) << error;
    }
    /// Every visible Text of the dialog, in drawing order.
    std::vector<std::string> VisibleTexts() {
        std::vector<std::string> out;
        // The cast keeps Text widgets and drops the rest, such as the images and the buttons
        // themselves. A button still appears in the result through the text of its label.
        for (const auto& placed : engine::ScreenLayout::Collect(world(), {1280, 720}))
            if (auto* t = dynamic_cast<engine::Text*>(placed.widget)) out.push_back(t->text());
        return out;
    }
    engine::Rect RectOfButton(int n) {
        // Buttons are numbered from 1 in the order of the labels, so with {"Purchase", "Cancel"}
        // Button2 is Cancel. The lookups are dereferenced unchecked: the dialog must already be
        // drawn, which takes windowed mode and a frame after the alert.
        auto* b = world()
                      .Find("NativeDialog")
                      ->FindChild("Panel")
                      ->FindChild("Button" + std::to_string(n))
                      ->GetComponent<engine::Button>();
        return engine::ScreenLayout::RectOf(*b, {1280, 720});
    }
    void Tap(engine::Vector2 at) {
        auto& input = world().Service<engine::Input>();
        // Press and release get a frame each, so that the pointer is seen down before it is seen
        // up. The click has been handled when this returns.
        input.PointerDown(at);
        Frames(1);
        input.PointerUp(at);
        Frames(1);
    }

    testsupport::LogCapture log;
    std::vector<std::string> answers;
};

TEST_F(DialogHostTest, HeadlessAlertsTakeTheirFirstButtonOrTheConfiguredOne) {
    Alert("A", {"Purchase", "Cancel"});
    // An alert without buttons is still answered, with the label "Ok".
    Alert("B", {});
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:Purchase", "B:Ok"}));

    // The services get a copy of config in MakeSetup, so the change counts only after Restart. The
    // answers vector belongs to the fixture and keeps the entries from before the restart.
    config.alertAnswer = "cancel";
    Restart();
    Alert("C", {"Purchase", "Cancel"});
    Alert("D", {"Ok"});  // no such button: the first
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:Purchase", "B:Ok", "C:Cancel", "D:Ok"}));
}

TEST_F(DialogHostTest, ScriptedAnswersAreTakenInOrderIgnoringCaseAndReportTheButtonsOwnLabel) {
    // Two lines are queued for three alerts, so the third has to fall back to its first button.
    Script("answer CANCEL");
    Script("answer purchase");
    Alert("A", {"Purchase", "Cancel"});
    Alert("B", {"Purchase", "Cancel"});
    Alert("C", {"Purchase", "Cancel"});  // nothing left: the default
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:Cancel", "B:Purchase", "C:Purchase"}));
    // The records stand in the order of answering: index 0 used the first script line, index 2
    // found the script empty.
    EXPECT_EQ(native().dialogs().answered()[0].source, AnswerSource::Script);
    EXPECT_EQ(native().dialogs().answered()[2].source, AnswerSource::Default);
}

TEST_F(DialogHostTest, AScriptedAnswerNamingNoButtonIsDroppedWithAWarning) {
    // The line is used up by alert A although no button matches. The alert then takes its first
    // button, and the refused text is kept as it was written.
    Script("answer Maybe");
    Alert("A", {"Yes", "No"});
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:Yes"}));
    EXPECT_EQ(native().dialogs().refusedAnswers(), (std::vector<std::string>{"Maybe"}));
    // The quoted answer is searched for as well as the level, so an unrelated warning does not
    // satisfy the check.
    bool warned = false;
    for (const auto& l : log.lines)
        warned |= l.level == engine::LogLevel::Warning && l.text.find("\"Maybe\"") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(DialogHostTest, AnswersOfOneKindDoNotAnswerAnother) {
    Script("review Rate");
    Alert("A", {"Rate", "Later"});
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:Rate"}));  // the default (first), not the review answer
    EXPECT_EQ(native().dialogs().answered()[0].source, AnswerSource::Default);
    // The alert must have left the review line in the script, ready for the prompt to take here.
    native().ui().ShowReviewPrompt();
    Frames(1);
    EXPECT_EQ(native().sandboxUi().reviewAnswers(), (std::vector<std::string>{"Rate"}));
}

TEST_F(DialogHostTest, InTheWindowADialogIsDrawnWithItsTitleMessageAndButtons) {
    native().SetWindowed(true);
    Alert("Item Purchased", {"Ok"});
    Frames(1);
    const auto texts = VisibleTexts();
    // The order is the drawing order: title, message, then the label of the button.
    EXPECT_EQ(texts, (std::vector<std::string>{"Item Purchased", "Message of Item Purchased", "Ok"}));
    // The dimming layer covers the whole screen; the panel sits in the middle of it.
    auto* dim = world().Find("NativeDialog")->GetComponent<engine::Image>();
    EXPECT_EQ(engine::ScreenLayout::RectOf(*dim, {1280, 720}), (engine::Rect{0, 0, 1280, 720}));
    const engine::Rect ok = RectOfButton(1);
    EXPECT_GT(ok.width, 0);
    EXPECT_TRUE((engine::Rect{0, 0, 1280, 720}).Contains(ok.center()));
}

TEST_F(DialogHostTest, ATapOnAButtonAnswersAndTheDialogBlocksTheGameBehindIt) {
    native().SetWindowed(true);
    // The result is not used: the call makes sure that the world has a UiPointer to turn pointer
    // input into clicks.
    world().Service<engine::UiPointer>();
    // A game button under the whole screen.
    auto& behind = world().CreateObject("Behind").AddComponent<engine::Button>();
    // Anchors from 0 to 1 with no extra size stretch the button over the whole screen, so a tap
    // that gets past the dialog is counted wherever it lands.
    behind.anchorMin = {0, 0};
    behind.anchorMax = {1, 1};
    behind.size = {0, 0};
    int behindClicks = 0;
    behind.AddListener(this, [&] { ++behindClicks; });

    Alert("Confirm your purchase", {"Purchase", "Cancel"});
    Frames(1);
    Tap({5, 5});  // on the dimming layer, away from the panel
    EXPECT_EQ(behindClicks, 0);
    EXPECT_TRUE(answers.empty());
    Tap(RectOfButton(2).center());
    EXPECT_EQ(answers, (std::vector<std::string>{"Confirm your purchase:Cancel"}));
    EXPECT_EQ(native().dialogs().answered().back().source, AnswerSource::Player);
    // The answer comes in the frame of the release; the widgets are only expected to be gone one
    // frame later.
    Frames(1);
    EXPECT_EQ(world().Find("NativeDialog"), nullptr);
    // The same point as before now reaches the game, which shows that the dialog held back the
    // first tap and that the button itself works.
    Tap({5, 5});
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(DialogHostTest, DialogsAreShownOneAtATimeInOrder) {
    native().SetWindowed(true);
    Alert("First", {"Ok"});
    Alert("Second", {"Ok"});
    Frames(1);
    EXPECT_EQ(native().dialogs().shown()->title, "First");
    // The count includes the dialog on screen: "First" is shown and "Second" is queued behind it.
    EXPECT_EQ(native().dialogs().waiting(), 2u);
    // A label that no button has returns false and leaves the dialog up. The next call matches
    // "Ok" without regard to case.
    EXPECT_FALSE(native().dialogs().Press("Nope"));
    EXPECT_TRUE(native().dialogs().Press("ok"));
    Frames(1);
    EXPECT_EQ(native().dialogs().shown()->title, "Second");
    // One button in the whole world means that the widgets of "First" are gone and not just
    // covered.
    EXPECT_EQ(world().FindObjectsOfType<engine::Button>().size(), 1u);
}

TEST_F(DialogHostTest, AScriptedAnswerIsTakenInTheWindowTooWithoutDrawing) {
    native().SetWindowed(true);
    Script("answer No");
    Alert("A", {"Yes", "No"});
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:No"}));
    EXPECT_EQ(native().dialogs().shown(), nullptr);
}

TEST_F(DialogHostTest, ADialogWhoseWidgetsWereDestroyedIsDrawnAgain) {
    native().SetWindowed(true);
    Alert("A", {"Ok"});
    Frames(1);
    world().DestroySceneObjects();  // a scene load keeps it
    EXPECT_NE(world().Find("NativeDialog"), nullptr);
    // Only the widgets are destroyed here. The request itself must survive, so the host draws it
    // again and its completion still runs exactly once.
    world().Destroy(world().Find("NativeDialog"));
    Frames(2);
    ASSERT_NE(world().Find("NativeDialog"), nullptr);
    EXPECT_TRUE(native().dialogs().Press("Ok"));
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DialogHostTest, ACompletionThatShowsAnotherDialogHasItAnsweredNextFrame) {
    int chained = 0;
    // The function captures itself by reference to pass itself on, so it needs a named variable
    // that lives as long as the frames below. Frame 1 answers the first alert and queues the
    // second for frame 2, so three frames give a count of 3.
    std::function<void(const std::string&)> again = [&](const std::string&) {
        ++chained;
        native().ui().ShowAlert("Again", "", {"Ok"}, again);
    };
    native().ui().ShowAlert("Again", "", {"Ok"}, again);
    Frames(3);
    EXPECT_EQ(chained, 3);  // one a frame, never a loop inside one frame
}

TEST_F(DialogHostTest, ManyButtonsAreStackedInsideThePanel) {
    native().SetWindowed(true);
    Alert("Five", {"One", "Two", "Three", "Four", "Five"});
    Frames(1);
    auto* panel = world().Find("NativeDialog")->FindChild("Panel")->GetComponent<engine::Image>();
    const engine::Rect p = engine::ScreenLayout::RectOf(*panel, {1280, 720});
    // y grows upwards, so yMax is the upper edge. The limit starts at the top of the panel and
    // moves down to the lower edge of each button, which rules out overlap as well as a wrong
    // order.
    float lastTop = p.yMax();
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const engine::Rect b = RectOfButton(i);
        EXPECT_GE(b.x, p.x);
        EXPECT_LE(b.xMax(), p.xMax());
        EXPECT_GE(b.y, p.y);
        EXPECT_LE(b.yMax(), lastTop);  // each below the one before
        lastTop = b.y;
    }
}

TEST_F(DialogHostTest, AnAnswerScriptedWhileTheDialogIsDrawnAnswersIt) {
    native().SetWindowed(true);
    Alert("A", {"Yes", "No"});
    // The dialog is up and unanswered before the script line arrives, so the host has to look at
    // the script again while it is showing a dialog.
    Frames(2);
    ASSERT_NE(native().dialogs().shown(), nullptr);
    Script("answer no");
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:No"}));
    EXPECT_EQ(native().dialogs().answered().back().source, AnswerSource::Script);
    Frames(1);
    EXPECT_EQ(world().Find("NativeDialog"), nullptr);
}

}  // namespace
