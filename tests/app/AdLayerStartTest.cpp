// The ad layer as the tilechase binary starts it: the sandbox's answers from the command line,
// app opens and analytics in the data folder, keys kept out of every output.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/sdk/JsonLinesFile.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace {

using testsupport::Outcome;

// Each test gets a new folder, and the runs inside one test share it.
class AdLayerStartTest : public ::testing::Test {
protected:
    Outcome Run(const std::string& extra) const {
        return testsupport::RunTilechase("--headless --seed 3 --data-dir " + data.string() + " " + extra, temp.path());
    }
    testsupport::TempFolder temp{"ads-app"};
    // Built from temp, so it must stay declared after it: members are initialised in declaration
    // order.
    const std::filesystem::path data = temp.path() / "data";
};

TEST_F(AdLayerStartTest, AHeadlessStartStartsMediationAndRecordsTheAppOpenAndAnalytics) {
    // The 0.2 latency has to run out within the 30 frames, because the HideBanner expected below
    // depends on a banner having loaded.
    const Outcome run = Run("--frames 30 --ad-latency 0.2");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* call : {"Mediation sandbox: Init", "Mediation sandbox: LoadBanner SMART TOP",
                             "Mediation sandbox: LoadInterstitial", "Mediation sandbox: HideBanner"})
        EXPECT_NE(run.err.find(call), std::string::npos) << call;
    const auto opens = engine::sdk::JsonLinesFile(data / "attribution.jsonl").ReadAll();
    // An exact count, so a second app open recorded by the same start fails too.
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["reason"], "start");
    const auto analytics = engine::sdk::JsonLinesFile(data / "analytics.jsonl").ReadAll();
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["event"], "initialize");
    // The packaged keys never reach a log or a record.
    const std::string everything = run.err + run.out + testsupport::ReadText(data / "Player.log") +
                                   testsupport::ReadText(data / "attribution.jsonl");
    for (const char* key : {"QW7RZ2LM9KD4HT8VBN3XPC6FJY5GSE1A", "1c4e9a7bd"})
        EXPECT_EQ(everything.find(key), std::string::npos) << key;
}

TEST_F(AdLayerStartTest, NoFillFromTheCommandLineFailsEveryLoad) {
    const Outcome run = Run("--frames 10 --ad-fill 0 --ad-latency 0");
    // Checked first, since a start that failed early would also lack the HideBanner line and pass
    // for the wrong reason.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Mediation sandbox: HideBanner"), std::string::npos) << "no banner loaded, none hidden";
}

TEST_F(AdLayerStartTest, OutOfRangeAdOptionsAreRefusedWithOneLine) {
    // One value above the range, one below it and one that is no number.
    for (const char* bad : {"--ad-fill 1.5", "--ad-latency -2", "--ad-auto-close x"}) {
        SCOPED_TRACE(bad);
        const Outcome run = Run(std::string("--frames 1 ") + bad);
        EXPECT_EQ(run.status, 2);
        // Cuts the option at its first space, so "--ad-fill 1.5" is searched for as "--ad-fill":
        // the message has to name the flag, not the value.
        EXPECT_NE(run.err.find(std::string(bad).substr(0, std::string(bad).find(' '))), std::string::npos) << run.err;
        // Counts newline characters; one means a single, finished line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
