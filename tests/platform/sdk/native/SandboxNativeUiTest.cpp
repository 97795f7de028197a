/*
 * Drives the sandbox's share sheet, review prompt, quit call and leaderboard lookup through the
 * fixture's `native()` object. A request is made first and its outcome read after `Frames()`,
 * because share results reach their callback in a later frame. Scripted answers decide a share
 * before the configured result does. `now` is the clock the tests move by hand, and `Restart()`
 * makes a changed `config` take effect.
 */
#include <gtest/gtest.h>

#include "platform/sdk/native/NativeFixture.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"

namespace {

using namespace engine::native;

class SandboxNativeUiTest : public testsupport::NativeFixture {
protected:
    void TearDown() override {
        // The quit request is static state of Application and outlives a test. Left set, it would
        // break the test that expects no request at its start.
        engine::Application::ClearQuitRequest();
        NativeFixture::TearDown();
    }
    void Share() {
        // The text has a line break of its own, and the clipboard copy adds the link as one more
        // line below it.
        native().ui().ShowShareSheet("Tilechase - Google Store\nRun!", "https://play.example/tilechase",
                                     [this](ShareResult r) { results.push_back(r); });
    }
    testsupport::LogCapture log;
    std::vector<ShareResult> results;
};

TEST_F(SandboxNativeUiTest, ShareCopiesTheTextAndTheLinkAndCompletesInTheNextFrame) {
    Share();
    EXPECT_EQ(native().clipboard().text(), "Tilechase - Google Store\nRun!\nhttps://play.example/tilechase");
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Completed}));
    EXPECT_TRUE(log.Contains("Share: copied the text and the link to the clipboard"));
}

TEST_F(SandboxNativeUiTest, AClosedOrFailedSheetCopiesNothing) {
    for (const char* line : {"share closed", "share failed"}) {
        std::string error;
        ASSERT_TRUE(native().answers().ParseLine(line, error));
        // No frame runs between these two shares and the restart, so their callbacks never reach
        // `results`, which ends with the configured answer alone.
        Share();
    }
    config.shareResult = ShareResult::Closed;  // the configuration applies headless when nothing is scripted
    Restart();
    Share();
    Frames(1);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Closed}));
    EXPECT_EQ(native().clipboard().copies(), 0);
}

TEST_F(SandboxNativeUiTest, ScriptedShareResultsAreTakenInOrder) {
    std::string error;
    native().answers().ParseLine("share closed", error);
    native().answers().ParseLine("share failed", error);
    Share();
    Share();
    // Two answers are scripted for three shares. The third finds the script used up and falls back
    // to Completed, which is why exactly one copy is made.
    Share();
    Frames(1);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Closed, ShareResult::Failed, ShareResult::Completed}));
    EXPECT_EQ(native().clipboard().copies(), 1);
}

TEST_F(SandboxNativeUiTest, AClipboardThatRefusesTheTextEndsTheShareFailed) {
    // A writer returning false stands for a clipboard that can't be written. The share must then
    // report Failed although nothing scripted a failure.
    native().clipboard().SetWriter([](const std::string&) { return false; });
    Share();
    Frames(1);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Failed}));
}

TEST_F(SandboxNativeUiTest, InTheWindowANoticeSaysWhatWasCopiedAndGoesAfterThreeSeconds) {
    native().SetWindowed(true);
    Share();
    Frames(1);
    ASSERT_TRUE(native().sandboxUi().noticeShown());
    bool said = false;
    // `rfind` with position 0 matches only at the start of the text, so the notice must begin with
    // these words and whatever follows is left open.
    for (const auto& placed : engine::ScreenLayout::Collect(world(), {1280, 720}))
        if (auto* t = dynamic_cast<engine::Text*>(placed.widget))
            said |= t->text().rfind("Copied to the clipboard:\nTilechase - Google Store", 0) == 0;
    EXPECT_TRUE(said);
    // Checks both sides of the limit: 0.1 s before it the notice is still up, and 0.2 s later, 0.1
    // s past it, the notice and its world object are gone.
    now += SandboxNativeUi::kNoticeSeconds - 0.1;
    Frames(1);
    EXPECT_TRUE(native().sandboxUi().noticeShown());
    now += 0.2;
    Frames(2);
    EXPECT_FALSE(native().sandboxUi().noticeShown());
    EXPECT_EQ(world().Find("NativeToast"), nullptr);
}

TEST_F(SandboxNativeUiTest, TheReviewPromptIsASmallDialogAnsweredByDefaultWithNotNow) {
    native().ui().ShowReviewPrompt();
    Frames(1);
    ASSERT_EQ(native().dialogs().answered().size(), 1u);
    EXPECT_EQ(native().dialogs().answered()[0].title, "Enjoying Tilechase?");
    // Without a window the dialog is answered within the frame. With one, it stays in `shown()`
    // until a button is pressed, and the new answer is appended to the earlier one.
    EXPECT_EQ(native().sandboxUi().reviewAnswers(), (std::vector<std::string>{"Not Now"}));

    native().SetWindowed(true);
    native().ui().ShowReviewPrompt();
    Frames(1);
    ASSERT_NE(native().dialogs().shown(), nullptr);
    EXPECT_EQ(native().dialogs().shown()->buttons, (std::vector<std::string>{"Rate", "Not Now"}));
    EXPECT_TRUE(native().dialogs().Press("Rate"));
    EXPECT_EQ(native().sandboxUi().reviewAnswers(), (std::vector<std::string>{"Not Now", "Rate"}));
}

TEST_F(SandboxNativeUiTest, QuitAsksTheApplicationToQuit) {
    EXPECT_FALSE(engine::Application::quitRequested());
    native().ui().Quit();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(SandboxNativeUiTest, LeaderboardIdentifiersComeFromTheConfigurationInOrder) {
    config.leaderboards = {{"tilechase.highscore", "CgkI1"}, {"tilechase.escapes", ""}};
    // The changed list is seen only after this restart. Identifiers keep the order of the
    // configuration, and an unknown one gives a null pointer.
    Restart();
    EXPECT_EQ(native().gameServices().LeaderboardGlobalIds(),
              (std::vector<std::string>{"tilechase.highscore", "tilechase.escapes"}));
    ASSERT_NE(native().gameServices().FindLeaderboard("tilechase.highscore"), nullptr);
    EXPECT_EQ(native().gameServices().FindLeaderboard("tilechase.highscore")->platformId, "CgkI1");
    EXPECT_EQ(native().gameServices().FindLeaderboard("nope"), nullptr);
}

}  // namespace
