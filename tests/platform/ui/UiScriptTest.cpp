/*
 * Checks the small script language that drives the UI: first the parser, which turns text into
 * steps or a list of problems with line numbers, then the runner, which carries out the steps over
 * frames in a headless world. The runner acts through the same pointer and keyboard paths a user
 * would, so a covered button can't be pressed. It stops at the first step that fails and keeps a
 * message saying where and why. Run() joins the two halves and hands back the runner for the test
 * to inspect.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/input/Keyboard.h"
#include "platform/sdk/native/NativeServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayRequests.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScript.h"
#include "platform/ui/UiScriptRunner.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::UiScript;

// A line the parser must refuse, with a piece of text its message has to contain.
struct BadLine {
    const char* line;
    const char* problem;
};

class UiScriptParse : public ::testing::TestWithParam<BadLine> {};

TEST_P(UiScriptParse, RefusesTheLine) {
    std::vector<UiScript::Problem> problems;
    const std::string text = std::string("wait 1\n") + GetParam().line + "\n";
    EXPECT_FALSE(UiScript::Parse(text, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_NE(problems[0].message.find(GetParam().problem), std::string::npos) << problems[0].message;
}

// Some of these have the right form and are still refused: a wait of 1e9 or nan, a 100x100 window,
// a screenshot name with a path or a space in it. Steps that take no argument refuse extra words,
// as "dump everything" shows.
INSTANTIATE_TEST_SUITE_P(Lines, UiScriptParse,
                         ::testing::Values(BadLine{"jump PlayButton", "unknown step"}, BadLine{"wait", "seconds"},
                                           BadLine{"wait -1", "seconds"}, BadLine{"wait 1e9", "seconds"},
                                           BadLine{"wait nan", "seconds"}, BadLine{"press", "name"},
                                           BadLine{"expect-none", "name"}, BadLine{"slide MapSizeSlider", "number"},
                                           BadLine{"expect-text Title", "text"},
                                           BadLine{"autopilot maybe", "on or off"},
                                           BadLine{"dump everything", "nothing"}, BadLine{"answer", ""},
                                           BadLine{"share sometimes", ""}, BadLine{"press A\x01", "control"},
                                           BadLine{"resize 1280", "WxH"}, BadLine{"resize 100x100", "WxH"},
                                           BadLine{"resize 1280x720x2", "WxH"}, BadLine{"screenshot", "name"},
                                           BadLine{"screenshot ../menu", "name"}, BadLine{"screenshot a b", "name"},
                                           BadLine{"key", "key name"}, BadLine{"key Enter", "Enter is none"},
                                           BadLine{"key Shift+", " is none"}, BadLine{"expect-focus", "name"},
                                           BadLine{"fullscreen", "on or off"}, BadLine{"fullscreen yes", "on or off"}));

TEST(UiScriptParseGood, AKeyStepHoldsItsKeysInOrderWithTheTappedOneLast) {
    std::vector<UiScript::Problem> problems;
    const auto steps = UiScript::Parse("key Escape\nkey Shift+Tab\nexpect-focus Panel/PlayButton\n", problems);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].verb, UiScript::Verb::Key);
    // Keys are kept as plain ints holding engine::Key values, hence the casts.
    EXPECT_EQ((*steps)[0].keys, std::vector<int>{static_cast<int>(engine::Key::Escape)});
    EXPECT_EQ((*steps)[1].keys, (std::vector<int>{static_cast<int>(engine::Key::Shift), static_cast<int>(engine::Key::Tab)}));
    EXPECT_EQ((*steps)[2].verb, UiScript::Verb::ExpectFocus);
    EXPECT_EQ((*steps)[2].name, "Panel/PlayButton");
}

TEST(UiScriptParseGood, ReadsEveryStepWithItsLineAndSkipsComments) {
    std::vector<UiScript::Problem> problems;
    const auto steps = UiScript::Parse(
        "# start\n\nwait 0.5\npress MainMenu/PlayButton\npress-text Play Again\nslide Map 3\nexpect Title\n"
        "expect-text Title CUSTOM MATCH\nanswer Ok\nautopilot on\ndump\r\nexpect-none Sandbox Banner\n",
        problems);
    // The message is built only when the assertion fails. On success problems may be empty, and
    // front() must not be called then.
    ASSERT_TRUE(steps) << problems.front().message;
    ASSERT_EQ(steps->size(), 10u);
    EXPECT_EQ((*steps)[0].line, 3);
    EXPECT_DOUBLE_EQ((*steps)[0].number, 0.5);
    EXPECT_EQ((*steps)[1].name, "MainMenu/PlayButton");
    EXPECT_EQ((*steps)[2].name, "Play Again");
    EXPECT_EQ((*steps)[3].name, "Map");
    EXPECT_DOUBLE_EQ((*steps)[3].number, 3);
    // The first word after expect-text is the widget's name and the rest of the line is the text,
    // spaces included.
    EXPECT_EQ((*steps)[5].text, "CUSTOM MATCH");
    EXPECT_EQ((*steps)[6].verb, UiScript::Verb::Answer);
    EXPECT_TRUE((*steps)[7].on);
    EXPECT_EQ((*steps)[8].verb, UiScript::Verb::Dump);
    EXPECT_EQ((*steps)[8].line, 11);
    EXPECT_EQ((*steps)[9].verb, UiScript::Verb::ExpectNone);
    EXPECT_EQ((*steps)[9].name, "Sandbox Banner") << "a name may hold spaces";
}

/// A small screen: a panel with a button, a slider and a title, and a hidden overlay.
class UiScriptRun : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        engine::GameObject& panel = world().CreateObject("Panel");
        Stretch(panel.AddComponent<engine::Image>());
        engine::GameObject& play = world().CreateObject("PlayButton", &panel);
        // The image and the button sit on one object, but each widget has its own rect, so both
        // are placed.
        Place(play.AddComponent<engine::Image>(), {0, 100});
        Place(play.AddComponent<engine::Button>(), {0, 100});
        play.GetComponent<engine::Button>()->AddListener(this, [this] { ++clicks; });
        engine::GameObject& label = world().CreateObject("Label", &play);
        auto& text = label.AddComponent<engine::Text>();
        Stretch(text);
        // Lets a press on the words go to the button's own widgets.
        text.raycastTarget = false;
        text.SetText("PLAY");
        engine::GameObject& bar = world().CreateObject("Volume", &panel);
        auto& slider = bar.AddComponent<engine::Slider>();
        Place(slider, {0, -100});
        slider.SetMinValue(0);
        slider.SetMaxValue(10);
        // The range 0 to 10 in whole steps gives the slide and key tests exact values to compare.
        slider.SetWholeNumbers(true);
        overlay = &world().CreateObject("Overlay");
        Stretch(overlay->AddComponent<engine::Image>());
        overlay->SetActive(false);
    }
    static void Stretch(engine::Widget& w) {
        w.anchorMin = {0, 0};
        w.anchorMax = {1, 1};
        w.size = {0, 0};
    }
    // Leaves the default anchors and pivot, so the offset is measured from the middle of the
    // parent.
    static void Place(engine::Widget& w, engine::Vector2 offset) {
        w.offset = offset;
        w.size = {300, 60};
    }
    /// Runs `script` to its end (at most 20 s of frames); returns the runner.
    engine::UiScriptRunner& Run(const std::string& script) {
        // Each call adds a new runner to the same world, so what one script changed is still there
        // for the next.
        std::vector<UiScript::Problem> problems;
        auto steps = UiScript::Parse(script, problems);
        // An ASSERT would not compile in a function that returns a value, so a script that fails
        // to parse is reported here and replaced with an empty one.
        EXPECT_TRUE(steps);
        auto& runner = world().CreateObject("Runner").AddComponent<engine::UiScriptRunner>();
        runner.Load(steps ? *steps : std::vector<UiScript::Step>{}, "test.ui");
        // One stream for all runs in a test, so dumps would follow one another.
        runner.dumpOut = &dump;
        // The limit keeps a stuck script from hanging the test; finished() then stays false.
        for (int i = 0; i < 1200 && !runner.finished(); ++i) Frames(1);
        return runner;
    }
    int clicks = 0;
    engine::GameObject* overlay = nullptr;
    std::ostringstream dump;
};

TEST_F(UiScriptRun, PressGoesThroughThePointerByNameOrPathOrLabel) {
    // "play" finds the label "PLAY", so press-text ignores case. The last step names the button
    // but reads its child label.
    engine::UiScriptRunner& r = Run(
        "press PlayButton\npress Panel/PlayButton\npress-text play\nexpect-text PlayButton PLAY\n");
    EXPECT_TRUE(r.finished());
    EXPECT_FALSE(r.failed()) << r.failure();
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiScriptRun, AHiddenOrUnknownWidgetFailsTheStepAndListsWhatIsVisible) {
    // The overlay exists but is inactive, which counts as not there. The third step would raise
    // the count to 2 if the script went on.
    engine::UiScriptRunner& r = Run("press PlayButton\npress Overlay\npress PlayButton\n");
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(clicks, 1) << "the script stops at the failed step";
    EXPECT_NE(r.failure().find("test.ui:2: press Overlay"), std::string::npos) << r.failure();
    EXPECT_NE(r.failure().find("Panel/PlayButton \"PLAY\""), std::string::npos) << r.failure();
}

TEST_F(UiScriptRun, ACoveredButtonIsNotPressed) {
    // The overlay is a later root that fills the screen, so the pointer would land on it. The step
    // has to fail and not pass without a click.
    overlay->SetActive(true);
    engine::UiScriptRunner& r = Run("press PlayButton\n");
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiScriptRun, ExpectTextComparesTheLabel) {
    engine::UiScriptRunner& r = Run("expect-text PlayButton PAUSE\n");
    ASSERT_TRUE(r.failed());
    EXPECT_NE(r.failure().find("reads \"PLAY\""), std::string::npos);
}

TEST_F(UiScriptRun, ExpectNonePassesOnlyWhileNothingVisibleHasTheName) {
    // A hidden widget and a name that was never used both count as none.
    engine::UiScriptRunner& hidden = Run("expect-none Overlay\nexpect-none NoSuchWidget\n");
    EXPECT_TRUE(hidden.finished());
    EXPECT_FALSE(hidden.failed()) << hidden.failure();
    overlay->SetActive(true);
    engine::UiScriptRunner& shown = Run("expect-none Overlay\n");
    ASSERT_TRUE(shown.failed());
    EXPECT_NE(shown.failure().find("test.ui:1: expect-none Overlay: Overlay is visible"), std::string::npos)
        << shown.failure();
    // The name here is only the tail of the full path, which the message then gives whole.
    engine::UiScriptRunner& child = Run("expect-none PlayButton/Label\n");
    ASSERT_TRUE(child.failed()) << "a path's end names the widget too";
    EXPECT_NE(child.failure().find("Panel/PlayButton/Label is visible"), std::string::npos) << child.failure();
}

TEST_F(UiScriptRun, SlideDragsTheSliderToTheValue) {
    engine::UiScriptRunner& r = Run("slide Volume 7\n");
    EXPECT_FALSE(r.failed()) << r.failure();
    EXPECT_EQ(world().Find("Volume")->GetComponent<engine::Slider>()->value(), 7.0f);
    // 11 is past the maximum of 10, and the step fails instead of settling for the end of the
    // track.
    EXPECT_TRUE(Run("slide Volume 11\n").failed()) << "outside the slider's range";
}

TEST_F(UiScriptRun, WaitCountsRealSeconds) {
    // If the wait used scaled time, two seconds would take 200 real ones, far past the limit in
    // Run().
    world().time().timeScale = 0.01f;
    const double start = world().time().unscaledTime;
    engine::UiScriptRunner& r = Run("wait 2\n");
    EXPECT_FALSE(r.failed());
    // Steps start and end on frame boundaries, so the total may be off by a frame or two.
    EXPECT_NEAR(world().time().unscaledTime - start, 2.0, 2.5 * kFrame);
}

TEST_F(UiScriptRun, DumpWritesOneJsonLinePerVisibleWidget) {
    Run("dump\n");
    std::istringstream lines(dump.str());
    std::vector<engine::Json> seen;
    for (std::string line; std::getline(lines, line);) seen.push_back(engine::Json::parse(line));
    ASSERT_EQ(seen.size(), 5u) << dump.str();  // panel, button image, button, label, slider
    EXPECT_EQ(seen[2]["path"], "Panel/PlayButton");
    EXPECT_EQ(seen[2]["type"], "Button");
    // A button has no text of its own; this comes from the label below it.
    EXPECT_EQ(seen[2]["text"], "PLAY");
    EXPECT_EQ(seen[2]["interactable"], true);
    // The canvas is 1280 x 720 with its middle at (640, 360). The button's middle is 100 higher,
    // so its corner is at 640 - 150 = 490 and 460 - 30 = 430.
    EXPECT_EQ(seen[2]["rect"], engine::Json::parse("[490.0, 430.0, 300.0, 60.0]"));
    EXPECT_EQ(seen[4]["type"], "Slider");
    EXPECT_EQ(seen[4]["value"], 0.0);
    // Widgets without a value leave the key out altogether.
    EXPECT_FALSE(seen[0].contains("value"));
}

TEST_F(UiScriptRun, AnswerQueuesTheNextAlertsAnswer) {
    engine::UiScriptRunner& r = Run("answer Later\n");
    EXPECT_FALSE(r.failed());
    auto& native = world().Service<engine::native::NativeServices>();
    // No alert is opened: the test takes the answer from the queue in the place of one.
    EXPECT_EQ(native.answers().TakeDialogAnswer(engine::native::DialogKind::Alert), "Later");
}

// With no bot in the world the step must report a failure, not be skipped.
TEST_F(UiScriptRun, AutopilotWithoutABotFails) { EXPECT_TRUE(Run("autopilot on\n").failed()); }

TEST_F(UiScriptRun, KeysMoveTheFocusAndPressWhatItIsOn) {
    // The first Down shows the focus on PlayButton, Return presses it, and the second Down moves
    // on to Volume. Each Right adds a tenth of the range, 1 of 10, which makes 2. Shift+Tab goes
    // back and Space gives the second click.
    engine::UiScriptRunner& r = Run(
        "key Down\nexpect-focus PlayButton\nkey Return\nkey Down\nexpect-focus Volume\nkey Right\nkey Right\n"
        "key Shift+Tab\nexpect-focus PlayButton\nkey Space\n");
    EXPECT_FALSE(r.failed()) << r.failure();
    EXPECT_EQ(clicks, 2) << "the first key only showed the focus";
    EXPECT_FLOAT_EQ(world().Find("Volume")->GetComponent<engine::Slider>()->value(), 2);
    engine::UiScriptRunner& wrong = Run("expect-focus Volume\n");
    EXPECT_TRUE(wrong.failed());
    EXPECT_NE(wrong.failure().find("the focus is on Panel/PlayButton"), std::string::npos) << wrong.failure();
}

}  // namespace

namespace {

TEST_F(UiScriptRun, ResizeLaysTheScreenOutAsTheWindowWouldAndAScreenshotNeedsTheWindow) {
    engine::UiScriptRunner& r = Run("resize 640x480\n");
    EXPECT_FALSE(r.failed()) << r.failure();
    const auto& screen = world().Service<engine::Screen>();
    // The scale is 480 / 720, and 640 divided by that is 960: Screen holds canvas units here, not
    // window pixels.
    EXPECT_EQ(screen.width(), 960) << "a 4:3 window's canvas is 960 x 720";
    EXPECT_EQ(screen.height(), 720);
    // There is no window to read a picture from, so the step fails with a reason.
    engine::UiScriptRunner& shot = Run("screenshot menu\n");
    EXPECT_TRUE(shot.failed());
    EXPECT_NE(shot.failure().find("need the window"), std::string::npos) << shot.failure();
}

TEST_F(UiScriptRun, FullscreenNeedsTheWindowAndIsAskedOfItOnce) {
    engine::UiScriptRunner& headless = Run("fullscreen on\n");
    EXPECT_TRUE(headless.failed());
    EXPECT_NE(headless.failure().find("needs the window"), std::string::npos) << headless.failure();

    auto& requests = world().Service<engine::DisplayRequests>();
    // Stands in for the window, so the step can leave its request instead of failing.
    requests.windowed = true;  // as the window sets it
    // Off matters as much as on: a request for false must stay distinct from no request, which is
    // why the result is an optional.
    for (const bool on : {true, false}) {
        engine::UiScriptRunner& r = Run(on ? "fullscreen on\n" : "fullscreen off\n");
        EXPECT_FALSE(r.failed()) << r.failure();
        EXPECT_EQ(requests.TakeFullscreen(), std::optional<bool>(on));
        // Taking the request clears it, so it can't be carried out again on a later frame.
        EXPECT_EQ(requests.TakeFullscreen(), std::nullopt) << "taken once";
    }
}

}  // namespace
