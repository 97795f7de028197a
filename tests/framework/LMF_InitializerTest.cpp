/*
 * Starts the bootstrap component against a loopback server and checks how its two answers change
 * the settings. The project record is asked for first; once it is applied, the ad placements are
 * requested, and the ad layer starts without waiting for them. If the record is refused,
 * unreadable or does not arrive, the authored settings stay, no placements are requested and the
 * ad layer starts all the same. Settings, shared values and log are common state, so tests that
 * loop over cases rebuild the fixture for each one.
 */
#include <gtest/gtest.h>

#include "framework/LMFSettings.h"
#include "framework/LMF_Initializer.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/web/WebClient.h"
#include "shared/BackendAddresses.h"
#include "shared/SharedUtils.h"
#include "support/BackendWorld.h"

using namespace TovaniInteractive::Shared;
using testsupport::LoopbackServer;

namespace {

constexpr const char* kProject = "/lmf/fetchproject.php";
constexpr const char* kPlacements = "/lmf/fetchadplacements.php";
// Ends the log lines about the project. Its number and platform must agree with what the fixture
// sets up, because the tests compare whole lines.
const std::string kTail = " for Project ID: 42 - Platform: Google";
// Switches on ads, test ads and cross promotion, which the fixture authors as off, so an applied
// record can be told from an ignored one. The two campaign numbers differ, so swapped members
// would show.
const std::string kGoodRecord = R"({"TestAds": true, "ShowAds": true, "ShowCrossPromo": true, "EnableLog": true,)"
                                R"( "CampaignType": 1, "CampaignOverride": 2})";

class LMF_InitializerTest : public testsupport::BackendWorld {
protected:
    /// Starts the bootstrap beside a live ad layer and runs until both requests (and the
    /// region check the ad layer starts) have ended.
    void Boot() {
        // The ad layer has to exist before the bootstrap runs, since the tests check whether the
        // bootstrap started it.
        ads = &AddAdLayer();
        world().CreateObject("LMF_Initializer").AddComponent<LMF_Initializer>();
        world().RunFrames(1);
        ASSERT_TRUE(Settle());
    }
    // Selects by path alone and keeps the order of arrival; the HTTP method is checked separately
    // where it matters.
    std::vector<LoopbackServer::Seen> PostsTo(const std::string& path) const {
        std::vector<LoopbackServer::Seen> out;
        for (auto& s : server.seen())
            if (s.path == path) out.push_back(s);
        return out;
    }
    // Takes an existing privacy object as the sign that the layer has started. It is false as long
    // as no ad layer has been added.
    bool AdLayerStarted() const { return ads && ads->privacy() != nullptr; }
    /// The authored settings of the fixture, untouched.
    void ExpectAuthored() const {
        const LMFSettings& s = LMFSettings::Instance();
        EXPECT_FALSE(s.EnableAdvertisements);
        EXPECT_FALSE(s.EnableTestAds);
        EXPECT_FALSE(s.EnableCrossPromo);
        EXPECT_TRUE(s.EnableLogs);
        ASSERT_EQ(s.AdPlacement.size(), 1u);
        EXPECT_EQ(s.AdPlacement[0], AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::Network));
    }
    Adweave* ads = nullptr;
};

// Bodies are compared as whole strings, so order, spelling and the absence of extra fields all
// count. The version goes with the project request only.
TEST_F(LMF_InitializerTest, BothRequestsCarryTheirExactFieldsInOrder) {
    server.Set(kProject, {200, kGoodRecord});
    // An empty Data list is a valid answer, used wherever the placements themselves do not matter.
    server.Set(kPlacements, {200, R"({"Data": []})"});
    Boot();
    const std::string version = engine::Application::version();
    const auto project = PostsTo(kProject);
    const auto placements = PostsTo(kPlacements);
    ASSERT_EQ(project.size(), 1u);
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(project[0].method, "POST");
    EXPECT_EQ(project[0].body, "ProjectId=42&Signature=sig-7f3a-secret&Version=" + version + "&Platform=Google");
    EXPECT_EQ(placements[0].method, "POST");
    EXPECT_EQ(placements[0].body, "ProjectId=42&Signature=sig-7f3a-secret&Platform=Google");
    EXPECT_EQ(SharedUtils::ProjectID, 42);
    EXPECT_EQ(SharedUtils::Signature, kSignature);
    // The signature travels in the form only, never in a log line.
    EXPECT_FALSE(LoggedPart(kSignature));
}

// Refusals come as plain text with status 200 and are recognised by a word in any letter case,
// such as FAILED or MisMatch. One switch of the wrong type rejects the whole record: with ShowAds
// false and TestAds 1, neither is applied. An empty object is a good record.
TEST_F(LMF_InitializerTest, ProjectAnswersAreTestedAndAppliedWholeOrNotAtAll) {
    struct Case {
        const char* name;
        int status;
        std::string answer;
        bool applied;         // the record overrode the settings
        // Empty also marks the status 200 cases whose answer cannot be read; the loop works out
        // the expected warning from that.
        std::string logLine;  // a line that must be there ("" = none checked)
    };
    const Case cases[] = {
        {"full record", 200, kGoodRecord, true, "Lumenframe: Project record fetched from server" + kTail},
        {"empty record", 200, "{}", true, "Lumenframe: Project record fetched from server" + kTail},
        {"failed", 200, "Project fetch failed", false, "Lumenframe: Project record not synced to server" + kTail},
        {"FAILED capitals", 200, "FAILED", false, "Lumenframe: Project record not synced to server" + kTail},
        {"sorry", 200, "Sorry, no such project", false, "Lumenframe: Project record not synced to server" + kTail},
        {"invalid", 200, "INVALID signature", false, "Lumenframe: Project record not synced to server" + kTail},
        {"mismatch", 200, "Platform MisMatch", false, "Lumenframe: Project record not synced to server" + kTail},
        {"http 500", 500, "{}", false, "Lumenframe: HTTP status 500"},
        {"http 404", 404, kGoodRecord, false, "Lumenframe: HTTP status 404"},
        {"not json", 200, "<html>ok</html>", false, ""},
        {"array", 200, "[true]", false, ""},
        {"switch as text", 200, R"({"ShowAds": "yes", "TestAds": true})", false, ""},
        {"switch as a number", 200, R"({"ShowAds": false, "TestAds": 1})", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh world, server and settings. The calls stay paired, because the
        // framework has already run SetUp once and will run TearDown after the last case.
        TearDown();
        SetUp();
        server.Set(kProject, {c.status, c.answer});
        server.Set(kPlacements, {200, R"({"Data": []})"});
        Boot();
        EXPECT_TRUE(AdLayerStarted());
        // Placements are requested only after a record has been applied, while the ad layer starts
        // in both cases.
        EXPECT_EQ(PostsTo(kPlacements).size(), c.applied ? 1u : 0u);
        if (!c.logLine.empty()) {
            EXPECT_TRUE(Logged(c.logLine));
        }
        if (!c.applied) {
            ExpectAuthored();
            // True for answers such as the HTML page or the array: status 200 but no expected
            // line. Refusals and HTTP errors give false, so the check below also proves that they
            // do not raise this warning.
            const bool unreadable = c.status == 200 && c.logLine.empty();
            EXPECT_EQ(LoggedPart("Project record from server could not be read" + kTail), unreadable);
        }
    }
}

TEST_F(LMF_InitializerTest, AGoodRecordOverridesTheSwitchesAndTheSharedCopy) {
    server.Set(kProject, {200, kGoodRecord});
    server.Set(kPlacements, {200, R"({"Data": []})"});
    Boot();
    const LMFSettings& s = LMFSettings::Instance();
    EXPECT_TRUE(s.EnableTestAds);
    EXPECT_TRUE(s.EnableAdvertisements);
    EXPECT_TRUE(s.EnableCrossPromo);
    EXPECT_TRUE(s.EnableLogs);
    // The numbers map straight to the enum: CampaignType 1 reads back as BrandCampaign and
    // CampaignOverride 2 as CategoryCampaign.
    EXPECT_EQ(s.GetCampaignType(), CampaignType::BrandCampaign);
    EXPECT_EQ(s.GetReceiveUniversalAds(), CampaignType::CategoryCampaign);
    EXPECT_TRUE(SharedUtils::TestAds);
}

// Campaign numbers are treated more leniently than switches. Whole numbers are stored even when
// odd, like 7 or -4, while text, a fraction, null or a number too large for int is set aside with
// a warning and stored as 0. The rest of the record still applies, so ads switched off remotely
// stay off.
TEST_F(LMF_InitializerTest, OddCampaignNumbersAreStoredAsTheyComeAndNeverCancelARemoteAdsOff) {
    struct Case {
        const char* name;
        std::string campaigns;  // the campaign members of a record that switches network ads off
        int campaign;           // stored CampaignType
        int override_;          // stored ReceiveUniversalAds
        std::string setAside;   // a part of the warning naming a member taken as absent ("" = none)
    };
    const Case cases[] = {
        {"campaign 7", R"("CampaignType": 7, "CampaignOverride": 3)", 7, 3, ""},
        {"override negative", R"("CampaignType": 1, "CampaignOverride": -4)", 1, -4, ""},
        {"override as text", R"("CampaignType": 2, "CampaignOverride": "1")", 2, 0,
         "\"CampaignOverride\" is not a whole number"},
        {"campaign a fraction", R"("CampaignType": 2.5, "CampaignOverride": 1)", 0, 1,
         "\"CampaignType\" is not a whole number"},
        {"campaign beyond int", R"("CampaignType": 1e12, "CampaignOverride": null)", 0, 0,
         "\"CampaignType\" is not a whole number, \"CampaignOverride\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LMFSettings authored = LMFSettings::Instance();
        // The fixture authors ads as off, so without this the check for disabled ads would pass
        // even if the record had been dropped.
        authored.EnableAdvertisements = true;  // the build ships with ads on; the backend turns them off
        LMFSettings::SetInstance(authored);
        server.Set(kProject,
                   {200, R"({"ShowAds": false, "ShowCrossPromo": true, "EnableLog": true, )" + c.campaigns + "}"});
        server.Set(kPlacements, {200, R"({"Data": []})"});
        Boot();
        const LMFSettings& s = LMFSettings::Instance();
        EXPECT_FALSE(LMFSettings::IsAdvertisementsEnabled());
        EXPECT_TRUE(s.EnableCrossPromo);
        EXPECT_EQ(static_cast<int>(s.GetCampaignType()), c.campaign);
        EXPECT_EQ(static_cast<int>(s.GetReceiveUniversalAds()), c.override_);
        EXPECT_TRUE(Logged("Lumenframe: Project record fetched from server" + kTail));
        // Placements are still requested although the record switched network ads off.
        EXPECT_EQ(PostsTo(kPlacements).size(), 1u);
        EXPECT_FALSE(LoggedPart("could not be read"));
        if (c.setAside.empty()) {
            EXPECT_FALSE(LoggedPart("taken as absent"));
        } else {
            // Members set aside are listed in one warning, separated by commas, as in the case
            // where both campaign members are unusable.
            EXPECT_TRUE(LoggedPart("Project record from server" + kTail + ": " + c.setAside + "; taken as absent"));
        }
    }
}

// Missing switches do not share one default: ShowAds counts as true and EnableLog as false.
TEST_F(LMF_InitializerTest, ARecordWithoutShowAdsSwitchesNetworkAdsOnAndLogsOff) {
    server.Set(kProject, {200, "{}"});
    server.Set(kPlacements, {200, R"({"Data": []})"});
    Boot();
    EXPECT_TRUE(LMFSettings::Instance().EnableAdvertisements);
    EXPECT_FALSE(SharedUtils::EnableLogs);  // "EnableLog" absent is false, copied to the log switch
    // Logging is off by the time the placements arrive, so their success line is missing. The line
    // for an empty record itself is still written, as the project cases above show.
    EXPECT_FALSE(Logged("Lumenframe: Project ad placements fetched from server" + kTail));
}

// An element for an unknown screen is dropped and the others are kept. An unknown type, or a Use
// that is not a number, on a known screen rejects the whole answer, and the authored list stays.
// Elements that are accepted replace the list and are not merged into it.
TEST_F(LMF_InitializerTest, PlacementAnswersReplaceTheWholeListOrNothingLeavingOutScreensThisGameLacks) {
    using P = AdPlacements;
    const std::vector<P> authored = {P(true, PlacementNames::MainMenu, PlacementTypes::Network)};
    // Use 2 checks that a number other than 0 and 1 still counts as on.
    const std::string menuCross = R"({"Placement": "MainMenu", "PlacementType": "CrossPromo", "Use": 2})";
    const std::string failedOff = R"({"Placement": "LevelFailed", "PlacementType": "Both", "Use": 0})";
    // Both the screen and the type are unknown. The element is left out because of its screen, so
    // its type must not cause the whole answer to be rejected.
    const std::string bossFight = R"({"Placement": "BossFight", "PlacementType": "Radio", "Use": 1})";
    struct Case {
        const char* name;
        int status;
        std::string answer;
        std::vector<P> expected;
        std::string logLine;
        // Gives the number of dropped elements and the name of the first. Names are cut to 40
        // characters before escaping, so the line break and the escape character count as one each
        // and the long name ends at "longer t".
        std::string leftOut;  // the warning's account of elements left out ("" = no warning)
    };
    const std::string fetched = "Lumenframe: Project ad placements fetched from server" + kTail;
    const std::string notSynced = "Lumenframe: Project ad placements were not synced to server" + kTail;
    const Case cases[] = {
        {"two placements, Use 2 is on",
         200,
         R"({"Data": [)" + menuCross + "," + failedOff + "]}",
         {P(true, PlacementNames::MainMenu, PlacementTypes::CrossPromo),
          P(false, PlacementNames::LevelFailed, PlacementTypes::Both)},
         fetched,
         ""},
        {"failed alone is no error",
         200,
         R"({"Note": "sync failed once", "Data": [)" + menuCross + "]}",
         {P(true, PlacementNames::MainMenu, PlacementTypes::CrossPromo)},
         fetched,
         ""},
        {"empty Data", 200, R"({"Data": []})", {}, fetched, ""},
        {"sorry", 200, "Sorry, no placements", authored, notSynced, ""},
        {"Invalid", 200, "Invalid project", authored, notSynced, ""},
        {"http 500", 500, R"({"Data": []})", authored, "Lumenframe: HTTP status 500", ""},
        {"only a screen this game lacks",
         200,
         R"({"Data": [{"Placement": "Nowhere", "PlacementType": "Network", "Use": 1}]})",
         {},
         fetched,
         R"(1 element(s) name no screen of this game (the first "Nowhere"); left out)"},
        {"screens this game lacks beside a menu switched off",
         200,
         R"({"Data": [)" + bossFight + R"(, {"Placement": "MainMenu", "PlacementType": "Network", "Use": 0}, )" +
             bossFight + "]}",
         {P(false, PlacementNames::MainMenu, PlacementTypes::Network)},
         fetched,
         R"(2 element(s) name no screen of this game (the first "BossFight"); left out)"},
        {"a lacking screen's name is cut and escaped in the log",
         200,
         R"({"Data": [{"Placement": "Line\nforged\u001b[31m and a name far longer than forty", )"
         R"("PlacementType": "Network", "Use": 1}, )" +
             failedOff + "]}",
         {P(false, PlacementNames::LevelFailed, PlacementTypes::Both)},
         fetched,
         R"(1 element(s) name no screen of this game (the first "Line\nforged\u001b[31m and a name far longer t"...); left out)"},
        {"unknown type", 200, R"({"Data": [{"Placement": "MainMenu", "PlacementType": "Radio", "Use": 1}]})", authored,
         "", ""},
        {"one bad element among good", 200,
         R"({"Data": [)" + menuCross + R"(, {"Placement": "PauseScreen", "PlacementType": "Network", "Use": "1"}]})",
         authored, "", ""},
        {"Data not an array", 200, R"({"Data": 5})", authored, "", ""},
        {"no Data", 200, R"({"data": []})", authored, "", ""},
        {"not json", 200, "Data: none", authored, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The placements request depends on an applied project record, so every case needs a good
        // one first.
        server.Set(kProject, {200, kGoodRecord});
        server.Set(kPlacements, {c.status, c.answer});
        Boot();
        EXPECT_EQ(LMFSettings::Instance().AdPlacement, c.expected);
        if (!c.logLine.empty()) {
            EXPECT_TRUE(Logged(c.logLine));
        } else {
            // Cases without an expected line are the unreadable answers, which must leave this
            // warning instead.
            EXPECT_TRUE(LoggedPart("Project ad placements from server could not be read" + kTail));
        }
        if (c.leftOut.empty()) {
            EXPECT_FALSE(LoggedPart("left out"));
        } else {
            EXPECT_TRUE(LoggedPart("Project ad placements from server" + kTail + ": " + c.leftOut));
        }
    }
}

TEST_F(LMF_InitializerTest, EmptyPlacementsLeaveEveryScreenWithoutOne) {
    server.Set(kProject, {200, kGoodRecord});
    server.Set(kPlacements, {200, R"({"Data": []})"});
    Boot();
    // A screen that was authored has no placement any more, because the empty answer replaced the
    // list.
    EXPECT_FALSE(LMFSettings::GetPlacementByName(PlacementNames::MainMenu).has_value());
}

TEST_F(LMF_InitializerTest, TheAdLayerStartsBeforeSlowPlacementsArrive) {
    server.Set(kProject, {200, kGoodRecord});
    // The server holds this answer back until Release, which keeps the request open while the test
    // looks at the state in between.
    server.Set(kPlacements, {200, "{\"Data\": []}", "text/plain", /*hold=*/true});
    ads = &AddAdLayer();
    world().CreateObject("LMF_Initializer").AddComponent<LMF_Initializer>();
    // Boot cannot be used here: it waits for all requests to end, and the placements are held.
    // Waiting for both conditions shows that the ad layer runs while the request is already on its
    // way.
    ASSERT_TRUE(Until([&] { return AdLayerStarted() && PostsTo(kPlacements).size() == 1; }));
    // Until the placements arrive the authored ones are in force.
    ASSERT_TRUE(LMFSettings::GetPlacementByName(PlacementNames::MainMenu).has_value());
    server.Release();
    // Once released, the empty list takes over from the authored placement, even though the ad
    // layer is already running.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(LMFSettings::Instance().AdPlacement.empty());
}

TEST_F(LMF_InitializerTest, NoAnswerStillStartsTheAdLayerWithTheAuthoredSettings) {
    struct Case {
        const char* name;
        bool refuse;  // connection refused, else the server never answers within the time-out
    };
    for (const Case c : {Case{"refused", true}, Case{"time-out", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.refuse) {
            // Points the backend at a port where nothing listens, so the connection is refused
            // straight away.
            ASSERT_TRUE(
                BackendAddresses::OverrideBase("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort())));
        } else {
            server.Set(kProject, {200, kGoodRecord, "text/plain", /*hold=*/true});
            // Has to follow SetUp, because the limit belongs to the new world's web client. The
            // held answer then fails after 200 ms.
            world().Service<engine::WebClient>().limits.requestTimeoutMs = 200;
        }
        Boot();
        EXPECT_TRUE(AdLayerStarted());
        EXPECT_TRUE(PostsTo(kPlacements).empty());
        ExpectAuthored();
        EXPECT_TRUE(LoggedPart(c.refuse ? "Lumenframe: Couldn't connect" : "Lumenframe: Timeout"));
    }
}

// Differs from a failed request: with the project number at -1 nothing is sent, and the ad layer
// is not started either.
TEST_F(LMF_InitializerTest, WithoutAProjectNumberNothingIsRequestedAndTheAdLayerWaits) {
    LMFSettings s = LMFSettings::Instance();
    s.ProjectID = -1;
    LMFSettings::SetInstance(s);
    Boot();
    // Further frames give a late request or a repeated message the chance to show up.
    world().RunFrames(30);
    EXPECT_TRUE(PostsTo(kProject).empty());
    EXPECT_FALSE(AdLayerStarted());
    // Counts the matching lines, because the message must appear exactly once and not again in
    // each frame.
    int lines = 0;
    for (auto& l : log.lines)
        lines += l.text == "Lumenframe: Project Id hasn't been assigned. Please sync this project !";
    EXPECT_EQ(lines, 1);
}

}  // namespace
