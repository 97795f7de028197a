// The main menu's privacy and reset buttons, driven by UI scripts through the real game binary
// against the local backend (whose region answer is "outside the EEA"), as a tester would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/LocalBackend.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::ReadText;

// Each test gets its own temp folder and backend process, but every Play within one test runs on
// the same data folder, so a second run starts from the save and prefs the first one left.
class MenuUiScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no script runs without a backend
        // that answers.
        ASSERT_TRUE(backend.running());
        ASSERT_TRUE(backend.WaitUntilListening());
    }
    // The game's backend and its region lookup both point at the local server.
    Outcome Play(const char* script) const {
        const fs::path path = source / "tests/app/scripts" / script;
        return testsupport::RunTilechase("--headless --seed 3 --backend " + backend.base() + " --region-url " +
                                             backend.base() + "/getconfig/pubvendors --ui-script " + path.string() +
                                             " --data-dir " + data.string(),
                                         dir);
    }
    // Text that does not parse gives a discarded value instead of an exception, so callers check
    // is_object() before they read a key.
    engine::OrderedJson ReadJson(const char* file) const {
        return engine::OrderedJson::parse(ReadText(data / file), nullptr, false);
    }
    testsupport::TempFolder temp{"menuscript"};
    const fs::path dir = temp.path();
    const fs::path data = dir / "data";
    const fs::path source = fs::path(TILECHASE_RESOURCES).parent_path();
    // Built from source, so it must be declared after it. As the last member it is also destroyed
    // first, before temp.
    testsupport::LocalBackend backend{testsupport::LoopbackServer::ClosedPort(), source / "tools/backend"};
};

TEST_F(MenuUiScriptTest, PrivacyReopensTheConsentDialogueAndTheWithdrawalIsStored) {
    const Outcome run = Play("privacy.ui");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Coinweave: Region Status : NotInEEA"), std::string::npos) << "consent recorded unasked";
    const engine::OrderedJson prefs = ReadJson("prefs.json");
    ASSERT_TRUE(prefs.is_object()) << ReadText(data / "prefs.json");
    EXPECT_EQ(prefs["ConsentGiven"], 0) << "the player withdrew consent in the reopened dialogue";
}

TEST_F(MenuUiScriptTest, ResetCancelledKeepsTheSaveAndConfirmedStartsAFreshOne) {
    const Outcome cancelled = Play("reset_cancel.ui");
    ASSERT_EQ(cancelled.status, 0) << cancelled.err;
    EXPECT_NE(cancelled.err.find("Native dialog \"Reset your progress?\": \"Cancel\" (scripted)"), std::string::npos);
    engine::OrderedJson save = ReadJson("SavedGame.json");
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["Coins"], 500) << "the coin pack stays paid for";

    // The second run continues on the 500 coins kept above, so the zero below can only come from
    // the confirmed reset.
    const Outcome confirmed = Play("reset_confirm.ui");
    ASSERT_EQ(confirmed.status, 0) << confirmed.err;
    EXPECT_NE(confirmed.err.find("Native dialog \"Reset your progress?\": \"Reset\" (scripted)"), std::string::npos);
    // The earlier value is a parsed copy, so the file has to be read again.
    save = ReadJson("SavedGame.json");
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["Coins"], 0);
    EXPECT_EQ(save["Level"], 1);
    EXPECT_EQ(save["Sublevel"], 0);
}

}  // namespace
