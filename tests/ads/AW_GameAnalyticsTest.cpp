/*
 * Checks which events the analytics bridge sends and which log lines go with them. A test creates
 * the bridge in the fixture's world, sends events through it, and reads them back from the JSON
 * lines file of the analytics sandbox. Application version and platform are process-wide and end
 * up inside the events, so the fixture saves both and restores them afterwards. Tests that loop
 * over cases start each one with a new bridge, a removed event file and a cleared log, because
 * events and lines would otherwise add up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AW_GameAnalytics.h"
#include "ads/AdsFixture.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/JsonLinesFile.h"
#include "shared/SharedUtils.h"
#include "support/TempFolder.h"

namespace {

using TovaniInteractive::Shared::AdTypes;
using TovaniInteractive::Shared::Platforms;
using TovaniInteractive::Shared::SharedUtils;

/// The bridge on its own object, set up, with the log cleared; events are read back from the
/// analytics sandbox's file.
class AW_GameAnalyticsTest : public testsupport::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        platform_ = SharedUtils::Platform;
        version_ = engine::Application::version();
        // The version is pinned because progression events carry it as their first part; the
        // expected values would otherwise change with each release of the game.
        engine::Application::SetIdentity(engine::Application::companyName(), engine::Application::productName(),
                                         "2.4.1", engine::Application::bundleIdentifier());
    }
    void TearDown() override {
        SharedUtils::Platform = platform_;
        engine::Application::SetIdentity(engine::Application::companyName(), engine::Application::productName(),
                                         version_, engine::Application::bundleIdentifier());
        AdsFixture::TearDown();
    }
    AW_GameAnalytics& Bridge() {
        AW_GameAnalytics& b = world().CreateObject("Adweave").AddComponent<AW_GameAnalytics>();
        // Setting up logs a line of its own, so the log is cleared after it and not before; the
        // tests can then compare the whole log with the lines of their one event.
        b.InitializeAnalytics();
        ClearLog();
        return b;
    }
    /// The events after the "initialize" line.
    std::vector<engine::Json> Events() const {
        auto lines = engine::sdk::JsonLinesFile(analytics.FilePath()).ReadAll();
        // Only a leading "initialize" line is dropped; one further down would be counted as an
        // event. The empty check comes first because front() on an empty vector is undefined.
        if (!lines.empty() && lines.front()["event"] == "initialize") lines.erase(lines.begin());
        return lines;
    }

private:
    Platforms platform_{};
    std::string version_;
};

TEST_F(AW_GameAnalyticsTest, ProgressionEventsCarryTheVersionFirstAndLogAfterTheCall) {
    struct Case {
        const char* name;
        std::function<void(AW_GameAnalytics&)> send;
        const char* status;
        std::vector<std::string> parts;
        std::vector<std::string> lines;
    };
    // Level and scene events share one shape: a status and a list of parts. The optional level of
    // a scene adds a third part, so "GamePlay" with 7 gives "2.4.1", "GamePlay", "7", and the log
    // line gains " | Level : 7".
    const std::vector<Case> cases = {
        {"level win",
         [](AW_GameAnalytics& b) { b.LevelWinEvent("12"); },
         "Complete",
         {"2.4.1", "12"},
         {"Coinweave: GameAnalytics: Level Win -> Level : 12"}},
        {"level fail",
         [](AW_GameAnalytics& b) { b.LevelFailedEvent("4"); },
         "Fail",
         {"2.4.1", "4"},
         {"Coinweave: GameAnalytics: Level Fail -> Level : 4"}},
        {"level start",
         [](AW_GameAnalytics& b) { b.LevelStartEvent("1"); },
         "Start",
         {"2.4.1", "1"},
         {"Coinweave: GameAnalytics: Level Start -> Level : 1"}},
        {"scene",
         [](AW_GameAnalytics& b) { b.SceneLoadEvent("MainMenu"); },
         "Start",
         {"2.4.1", "MainMenu"},
         {"Coinweave: GameAnalytics: Scene Started -> Scene Name : MainMenu"}},
        {"scene with level",
         [](AW_GameAnalytics& b) { b.SceneLoadEvent("GamePlay", 7); },
         "Start",
         {"2.4.1", "GamePlay", "7"},
         {"Coinweave: GameAnalytics: Scene Started -> Scene Name : GamePlay | Level : 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file goes before Bridge() sets up the SDK; events of earlier cases would otherwise
        // break the count of one below.
        std::filesystem::remove(analytics.FilePath());
        AW_GameAnalytics& b = Bridge();
        c.send(b);
        const auto events = Events();
        // An ASSERT, because the next lines index events[0], which must not happen on an empty
        // list.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"], "progression");
        EXPECT_EQ(events[0]["status"], c.status);
        EXPECT_EQ(events[0]["parts"].get<std::vector<std::string>>(), c.parts);
        EXPECT_EQ(AdLines(), c.lines);
    }
}

TEST_F(AW_GameAnalyticsTest, HouseAdEventsUseTheDashboardIdentifierWithTheBuildsPlatform) {
    struct Case {
        Platforms platform;
        AdTypes type;
        bool clicked;
        const char* id;
        const char* line;
    };
    // The identifier joins prefix, ad type, application name, platform and action with ':'. The
    // prefix reads "TovnaiAds" in the identifier and "TovaniAds" in the log line; both are
    // compared letter by letter, so a change to either spelling shows up here.
    const std::vector<Case> cases = {
        {Platforms::Google, AdTypes::ICON, false, "TovnaiAds:ICON:Maze:Google:Displayed",
         "Coinweave: GameAnalytics: TovaniAds [ICON] : Displayed -> Application Name : Maze Platform: Google"},
        {Platforms::Amazon, AdTypes::NATIVE, true, "TovnaiAds:NATIVE:Maze:Amazon:Clicked",
         "Coinweave: GameAnalytics: TovaniAds [NATIVE] : Clicked -> Application Name : Maze Platform: Amazon"},
        {Platforms::Apple, AdTypes::VIDEO, false, "TovnaiAds:VIDEO:Maze:Apple:Displayed",
         "Coinweave: GameAnalytics: TovaniAds [VIDEO] : Displayed -> Application Name : Maze Platform: Apple"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::filesystem::remove(analytics.FilePath());
        // The platform part comes from this static and not from an argument, so it must be set
        // before the event is sent.
        SharedUtils::Platform = c.platform;
        AW_GameAnalytics& b = Bridge();
        if (c.clicked) b.CrossPromoAdClicked(c.type, "Maze");
        else b.CrossPromoAdDisplayed(c.type, "Maze");
        const auto events = Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"], "design");
        EXPECT_EQ(events[0]["id"], c.id);
        EXPECT_EQ(AdLines(), std::vector<std::string>{c.line});
    }
}

TEST_F(AW_GameAnalyticsTest, AnApplicationNameWithAColonIsPassedOnUnchanged) {
    // The name is not escaped: "Tile:Run" turns the usual five parts into six. No bridge is needed
    // because the function is static, and "Google" is the platform in force, since this test sets
    // none.
    EXPECT_EQ(AW_GameAnalytics::CrossPromoEventId(AdTypes::BANNER, "Tile:Run", "Clicked"),
              "TovnaiAds:BANNER:Tile:Run:Google:Clicked");
}

TEST_F(AW_GameAnalyticsTest, SetUpPlacesTheSdkObjectUnderTheBridgeAndLogsFirst) {
    // Bridge() is not used here because it clears the log, and the set-up line is what this test
    // looks for.
    AW_GameAnalytics& b = world().CreateObject("Adweave").AddComponent<AW_GameAnalytics>();
    b.InitializeAnalytics();
    ASSERT_NE(b.sdkObject(), nullptr);
    EXPECT_EQ(b.sdkObject()->parent(), &b.gameObject());
    EXPECT_EQ(b.sdkObject()->name(), "GameAnalytics(Clone)");
    EXPECT_EQ(AdLines(), std::vector<std::string>{"Coinweave: Setting up GameAnalytics !"});
    EXPECT_TRUE(analytics.IsInitialized());
}

TEST_F(AW_GameAnalyticsTest, AMissingSdkTemplateLeavesTheSdkUninitialisedAndLaterEventsDropped) {
    testsupport::TempFolder empty("no-resources");
    engine::Resources::SetRoot(empty.path());
    AW_GameAnalytics& b = world().CreateObject("Adweave").AddComponent<AW_GameAnalytics>();
    b.InitializeAnalytics();
    // The template is looked up during InitializeAnalytics, so the packaged root can return at
    // once. The later event does not retry the set-up: it is counted as dropped and nothing
    // reaches the file.
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    EXPECT_FALSE(analytics.IsInitialized());
    b.LevelWinEvent("3");
    EXPECT_EQ(analytics.dropped(), 1);
    EXPECT_TRUE(Events().empty());
}

}  // namespace
