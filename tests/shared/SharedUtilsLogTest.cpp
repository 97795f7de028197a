/*
 * Checks the six logging helpers and the one static switch, EnableLogs, that governs them. The
 * first two tests run the whole kLogFunctions table, with the switch off and on; the third flips
 * the switch between calls. The fixture puts the switch back after each test, as other tests in
 * the process share it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shared/SharedUtils.h"
#include "support/LogCapture.h"

using TovaniInteractive::Shared::SharedUtils;

namespace {

struct LogFunction {
    const char* name;
    std::function<void(const std::string&)> call;
    const char* prefix;
};

// The suffix settles the prefix: the _LMF functions share one and the _AW functions the other. A
// new helper has to be added here to be covered.
const LogFunction kLogFunctions[] = {
    {"ShowMessage_LMF", SharedUtils::ShowMessage_LMF, "Lumenframe: "},
    {"ShowWarning_LMF", SharedUtils::ShowWarning_LMF, "Lumenframe: "},
    {"ShowError_LMF", SharedUtils::ShowError_LMF, "Lumenframe: "},
    {"ShowMessage_AW", SharedUtils::ShowMessage_AW, "Coinweave: "},
    {"ShowWarning_AW", SharedUtils::ShowWarning_AW, "Coinweave: "},
    {"ShowError_AW", SharedUtils::ShowError_AW, "Coinweave: "},
};

class SharedUtilsLogTest : public ::testing::Test {
protected:
    // Saved before the test body changes it, so TearDown restores whatever value was in force.
    void SetUp() override { saved_ = SharedUtils::EnableLogs; }
    void TearDown() override { SharedUtils::EnableLogs = saved_; }

private:
    bool saved_ = false;
};

}  // namespace

TEST_F(SharedUtilsLogTest, SwitchedOffWritesNothing) {
    SharedUtils::EnableLogs = false;
    testsupport::LogCapture log;
    for (const auto& f : kLogFunctions) {
        f.call("something happened");
        // An empty message must stay silent as well.
        f.call("");
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SharedUtilsLogTest, SwitchedOnWritesPrefixAndMessageAtInfoLevel) {
    SharedUtils::EnableLogs = true;
    for (const auto& f : kLogFunctions) {
        SCOPED_TRACE(f.name);
        for (const std::string message : {"x", "", "Placement not defined for MainMenu in LMFSettings !"}) {
            // A new capture for each message, so a size of 1 speaks for this call alone. The empty
            // message still gives a line, holding just the prefix.
            testsupport::LogCapture log;
            f.call(message);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].text, std::string(f.prefix) + message);
            // This holds for the Warning and Error helpers too: their names do not change the
            // level.
            EXPECT_EQ(log.lines[0].level, engine::LogLevel::Info);
        }
    }
}

TEST_F(SharedUtilsLogTest, SwitchIsReadAtEachCall) {
    testsupport::LogCapture log;
    SharedUtils::EnableLogs = true;
    SharedUtils::ShowMessage_LMF("one");
    SharedUtils::EnableLogs = false;
    SharedUtils::ShowMessage_LMF("two");
    SharedUtils::EnableLogs = true;
    SharedUtils::ShowError_AW("three");
    // Three calls leave two lines, since "two" was sent while the switch was off. A switch read
    // once and remembered would give three or none.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "Lumenframe: one");
    EXPECT_EQ(log.lines[1].text, "Coinweave: three");
}
