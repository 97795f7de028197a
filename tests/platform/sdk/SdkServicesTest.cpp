/*
 * Checks that the analytics service obtained through SdkServices belongs to one world: a second
 * world starts uninitialised and numbers its records from 1, although both append to the same
 * file. The fixture sends that file to a temporary folder by replacing the application's data
 * path.
 */
#include "platform/sdk/SdkServices.h"

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/JsonLinesFile.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::sdk::SdkServices;

class SdkServicesTest : public ::testing::Test {
protected:
    // The path is process-wide state, so the previous one is saved here and restored in TearDown.
    void SetUp() override {
        before_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(folder.path());
    }
    void TearDown() override { engine::Application::SetPersistentDataPath(before_); }
    std::vector<engine::Json> Lines(const char* file) const {
        return engine::sdk::JsonLinesFile(folder / file).ReadAll();
    }

    testsupport::TempFolder folder{"sdk-services"};
    testsupport::LogCapture log;

private:
    std::filesystem::path before_;
};

TEST_F(SdkServicesTest, AFreshWorldsAnalyticsIsNotInitialisedByAnEarlierWorld) {
    {
        // The inner scope destroys this world before the second one is made, so its state has
        // every chance to leak if it were held globally.
        engine::World first;
        SdkServices::AnalyticsFor(first).Initialize();
        SdkServices::AnalyticsFor(first).DesignEvent("first:Displayed");
    }
    engine::World second;
    engine::sdk::Analytics& analytics = SdkServices::AnalyticsFor(second);
    EXPECT_FALSE(analytics.IsInitialized());
    analytics.DesignEvent("second:Early");  // before Initialize: dropped
    analytics.Initialize();
    analytics.DesignEvent("second:Displayed");

    const auto lines = Lines("analytics.jsonl");
    // Initialize and one event from each world; the early event leaves no line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["id"], "first:Displayed");
    EXPECT_EQ(lines[2]["event"], "initialize");
    EXPECT_EQ(lines[2]["seq"], 1);  // the second world numbers its own lines
    EXPECT_EQ(lines[3]["id"], "second:Displayed");
}

}  // namespace
