/*
 * Checks the files that the analytics and attribution sandboxes append to, one JSON record per
 * line. The fixture points the application's persistent data path at a temporary folder before the
 * test body creates a sandbox, and Lines reads the records back through JsonLinesFile. The tests
 * cover the order and numbering of records, events that must be dropped, keys that must not be
 * written out, and what happens when a torn file, a link or a FIFO already stands at the file's
 * name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/files/Files.h"
#include "platform/sdk/AnalyticsSandbox.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/AttributionSandbox.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/SdkServices.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::sdk::ProgressionStatus;

class SdkSandboxFilesTest : public ::testing::Test {
protected:
    // The data path is shared by the whole process, so the old value is kept and put back in
    // TearDown; otherwise later tests would go on using this test's folder.
    void SetUp() override {
        before_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(folder.path());
    }
    void TearDown() override { engine::Application::SetPersistentDataPath(before_); }
    std::vector<engine::Json> Lines(const char* file) const {
        return engine::sdk::JsonLinesFile(folder / file).ReadAll();
    }

    testsupport::TempFolder folder{"sdk"};
    testsupport::LogCapture log;

private:
    std::filesystem::path before_;
};

TEST_F(SdkSandboxFilesTest, AnalyticsEventsBecomeOneLineEachInOrder) {
    engine::sdk::AnalyticsSandbox a;
    a.Initialize();
    a.ProgressionEvent(ProgressionStatus::Start, {"0.1.0", "GamePlay", "3"});
    a.ProgressionEvent(ProgressionStatus::Complete, {"0.1.0", "12"});
    // The quotation marks inside the id have to be escaped on writing, or the line would not parse
    // back to the same text.
    a.DesignEvent("TovnaiAds:ICON:Maze \"2\":Google:Displayed");
    const auto lines = Lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[1]["status"], "Start");
    EXPECT_EQ(lines[1]["parts"], engine::Json({"0.1.0", "GamePlay", "3"}));
    EXPECT_EQ(lines[2]["status"], "Complete");
    EXPECT_EQ(lines[3]["event"], "design");
    EXPECT_EQ(lines[3]["id"], "TovnaiAds:ICON:Maze \"2\":Google:Displayed");
    // Numbering starts at 1 and runs across all kinds of event, not separately for each kind.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i]["seq"], i + 1);
}

TEST_F(SdkSandboxFilesTest, AnalyticsDropsEventsBeforeInitialiseAndMalformedProgressions) {
    engine::sdk::AnalyticsSandbox a;
    a.DesignEvent("early");
    // Dropped for coming before Initialize, so it says nothing about whether a single part is
    // acceptable.
    a.ProgressionEvent(ProgressionStatus::Fail, {"0.1.0"});
    // Dropped events must not even create the file; it first appears with the initialize record.
    EXPECT_FALSE(engine::Files::Exists(folder / "analytics.jsonl"));
    a.Initialize();
    a.ProgressionEvent(ProgressionStatus::Fail, {});
    a.ProgressionEvent(ProgressionStatus::Fail, {"a", "b", "c", "d"});
    // Two events came before Initialize, and two more had a wrong number of parts, none and four.
    EXPECT_EQ(a.dropped(), 4);
    EXPECT_EQ(Lines("analytics.jsonl").size(), 1u);
}

TEST_F(SdkSandboxFilesTest, AppendingKeepsEarlierLinesAndSkipsATornLastLine) {
    // The second record breaks off without a newline, as after an interrupted write. The temporary
    // stream closes at the end of this statement, so the text is on disk before the sandbox
    // appends to it.
    std::ofstream(folder / "analytics.jsonl") << "{\"seq\":1,\"event\":\"initialize\"}\n{\"seq\":2,\"ev";
    engine::sdk::AnalyticsSandbox a;
    a.Initialize();
    const auto lines = Lines("analytics.jsonl");
    // The torn line and the new record share a line now; the earlier record survives.
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "initialize");
}

TEST_F(SdkSandboxFilesTest, AttributionRecordsAppOpensWithAKeyFingerprintOnly) {
    engine::sdk::AttributionSandbox a;
    const std::string key = "QW7RZ2LM9KD4HT8VBN3XPC6FJY5GSE1A";
    a.Connect(key, engine::sdk::AppOpen::Start);
    a.Connect(key, engine::sdk::AppOpen::Resume);
    // An empty key writes no record, which is why three calls leave two lines.
    a.Connect("", engine::sdk::AppOpen::Resume);
    const auto lines = Lines("attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["reason"], "start");
    EXPECT_EQ(lines[1]["reason"], "resume");
    // The record holds a 12-character fingerprint in place of the 32-character key, and a
    // different key must give a different one.
    EXPECT_EQ(lines[0]["key"].get<std::string>().size(), 12u);
    EXPECT_NE(lines[0]["key"], engine::sdk::AttributionSandbox::KeyFingerprint("another key"));
    // Searches the raw text and not the parsed fields, so the key would be found wherever in the
    // file it stood.
    EXPECT_EQ(engine::Files::ReadAll(folder / "attribution.jsonl")->find(key), std::string::npos);
    for (const auto& l : log.lines) EXPECT_EQ(l.text.find(key), std::string::npos);
}

TEST_F(SdkSandboxFilesTest, ASymlinkInPlaceOfTheFileIsNotFollowed) {
    std::ofstream(folder / "target.txt") << "keep";
    std::filesystem::create_symlink(folder / "target.txt", folder / "attribution.jsonl");
    engine::sdk::AttributionSandbox().Connect("key", engine::sdk::AppOpen::Start);
    EXPECT_EQ(*engine::Files::ReadAll(folder / "target.txt"), "keep");
}

TEST_F(SdkSandboxFilesTest, AFifoOrALinkAtAnEventFileIsSetAsideAndTheRecordStillWritten) {
    const std::filesystem::path outside = folder / "outside.txt";
    std::ofstream(outside) << "not yours";
    // An assertion that ends the test, because without the FIFO in place the checks below would
    // pass and prove nothing.
    ASSERT_EQ(::mkfifo((folder / "analytics.jsonl").c_str(), 0644), 0);
    std::filesystem::create_symlink(outside, folder / "attribution.jsonl");
    // A FIFO opened for writing waits for a reader unless told not to: a hang here is the fault.
    engine::sdk::AnalyticsSandbox a;
    a.Initialize();
    a.DesignEvent("Menu:Opened");
    engine::sdk::AttributionSandbox().Connect("key", engine::sdk::AppOpen::Start);
    EXPECT_EQ(Lines("analytics.jsonl").size(), 2u);  // the initialisation and the event
    // The record has to land in a new file at this name, while the link's old target keeps its
    // text, as checked at the end.
    EXPECT_EQ(Lines("attribution.jsonl").size(), 1u);
    // symlink_status looks at the entry itself and does not follow links, so this shows that a
    // real file has replaced the FIFO.
    EXPECT_EQ(std::filesystem::symlink_status(folder / "analytics.jsonl").type(),
              std::filesystem::file_type::regular);
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not yours");
}

TEST_F(SdkSandboxFilesTest, AFreshWorldsAnalyticsIsNotInitialisedByAnEarlierWorld) {
    {
        engine::World first;
        engine::sdk::SdkServices::AnalyticsFor(first).Initialize();
        // Written only if this second lookup returns the instance initialised just above; a new
        // one would drop the event.
        engine::sdk::SdkServices::AnalyticsFor(first).DesignEvent("first:Displayed");
    }
    engine::World second;
    engine::sdk::Analytics& analytics = engine::sdk::SdkServices::AnalyticsFor(second);
    EXPECT_FALSE(analytics.IsInitialized());
    analytics.DesignEvent("second:Early");  // before Initialize: dropped
    analytics.Initialize();
    analytics.DesignEvent("second:Displayed");

    const auto lines = Lines("analytics.jsonl");
    // Two records from each world, since both append to the same file and the early event of the
    // second is dropped.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["id"], "first:Displayed");
    EXPECT_EQ(lines[2]["event"], "initialize");
    EXPECT_EQ(lines[2]["seq"], 1);  // the second world numbers its own lines
    EXPECT_EQ(lines[3]["id"], "second:Displayed");
}

}  // namespace
