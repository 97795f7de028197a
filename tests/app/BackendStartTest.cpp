// The game started against a backend on this machine: what goes over the wire at start-up and
// what the game makes of the answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Binary.h"
#include "support/LocalBackend.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::LocalBackend;
using testsupport::LoopbackServer;
using testsupport::Outcome;

/// The signature of the packaged settings; it must travel in the form and nowhere else.
constexpr const char* kPackagedSignature = "3f78fd4b632ac10104c76acb89b090612f071397";

class BackendStartTest : public ::testing::Test {
protected:
    Outcome Start(const std::string& base, int frames = 600) const {
        return testsupport::RunTilechase("--headless --frames " + std::to_string(frames) + " --seed 3 --data-dir " +
                                             (dir / "data").string() + " --backend " + base + " --region-url " + base +
                                             "/getconfig/pubvendors",
                                         dir);
    }
    testsupport::TempFolder temp{"backend-start"};
    const fs::path dir = temp.path();
};

TEST_F(BackendStartTest, StartUpFetchesTheProjectThenPlacementsAndStartsMediation) {
    LoopbackServer server;
    server.Set("/lmf/fetchproject.php", {200, R"({"ShowAds": true, "EnableLog": true})"});
    server.Set("/lmf/fetchadplacements.php", {200, R"({"Data": []})"});
    server.Set("/getconfig/pubvendors", {200, R"({"is_request_in_eea_or_unknown": false})"});
    const Outcome o = Start(server.base());
    ASSERT_EQ(o.status, 0) << o.err;

    const auto seen = server.seen();
    std::vector<std::string> paths;
    for (auto& s : seen) paths.push_back(s.method + " " + s.path);
    ASSERT_EQ(seen.size(), 4u) << o.err;
    EXPECT_EQ(paths[0], "POST /lmf/fetchproject.php");
    EXPECT_EQ(seen[0].body.rfind("ProjectId=1042&Signature=" + std::string(kPackagedSignature) + "&Version=", 0), 0u)
        << seen[0].body;
    // Placements and the region check start in the same frame, once the project has answered.
    EXPECT_NE(std::find(paths.begin(), paths.end(), "POST /lmf/fetchadplacements.php"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "GET /getconfig/pubvendors"), paths.end());
    // Once mediation has started the house-ads client asks for its catalogue (here unanswered: 404).
    EXPECT_EQ(paths[3], "POST /tovaniads/scripts/fetchcpproject.php");

    const std::string log = testsupport::ReadText(dir / "data" / "Player.log");
    EXPECT_NE(log.find("Lumenframe: Project record fetched from server for Project ID: 1042 - Platform: Google"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Lumenframe: Project ad placements fetched from server for Project ID: 1042"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Coinweave: Initializing Mediation!"), std::string::npos) << log;
    EXPECT_EQ(log.find(kPackagedSignature), std::string::npos);
    EXPECT_EQ(o.err.find(kPackagedSignature), std::string::npos);
}

TEST_F(BackendStartTest, ABackendThatNeverAnswersStillLetsTheGameRun) {
    LoopbackServer server;
    server.Set("/lmf/fetchproject.php", {200, "{}", "text/plain", /*hold=*/true});
    server.Set("/getconfig/pubvendors", {200, R"({"is_request_in_eea_or_unknown": false})"});
    const Outcome o = Start(server.base(), 30);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("Headless start finished after 30 frames"), std::string::npos) << o.err;
}

TEST_F(BackendStartTest, TheLocalBackendServesTheGamesLiveSwitches) {
    LocalBackend backend(LoopbackServer::ClosedPort());
    ASSERT_TRUE(backend.running());
    // The game retries nothing, so wait until the tool listens: its answer to a plain request.
    ASSERT_TRUE(backend.WaitUntilListening());
    const Outcome o = Start(backend.base());
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string log = testsupport::ReadText(dir / "data" / "Player.log");
    EXPECT_NE(log.find("Lumenframe: Project record fetched from server for Project ID: 1042"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Lumenframe: Project ad placements fetched from server for Project ID: 1042"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Coinweave: Region Status : NotInEEA"), std::string::npos) << log;
}

}  // namespace

namespace {

// With the local backend's catalogue the house ads sync at start-up, their creatives land in
// numbered folders of the data folder, and once the sync has completed the menu plays the house
// video, whose tap reports a click on the promoted game.
TEST_F(BackendStartTest, TheLocalBackendsHouseAdsSyncAndTheMenuPlaysTheirVideo) {
    LocalBackend backend(LoopbackServer::ClosedPort());
    ASSERT_TRUE(backend.running());
    ASSERT_TRUE(backend.WaitUntilListening());
    const fs::path script = dir / "house.ui";
    std::ofstream(script)
        << "wait 4\npress PlayButton\nwait 1\npress BackButton\nwait 1.5\nexpect VideoAd(Clone)/WatchBtn\n"
           "press WatchBtn\nwait 0.5\n";
    const Outcome o = testsupport::RunTilechase("--headless --seed 3 --ui-script " + script.string() + " --data-dir " +
                                                    (dir / "data").string() + " --backend " + backend.base() +
                                                    " --region-url " + backend.base() + "/getconfig/pubvendors",
                                                dir);
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* file : {"101/icon.png", "101/interstitial.png", "101/promo.mp4", "102/icon.png",
                             "102/interstitial.png", "102/promo.mp4"})
        EXPECT_TRUE(fs::is_regular_file(dir / "data" / file)) << file;
    const std::string log = testsupport::ReadText(dir / "data" / "Player.log");
    EXPECT_NE(log.find("TovaniAds [VIDEO] : Displayed -> Application Name : Brickfall Run"), std::string::npos) << log;
    EXPECT_NE(log.find("TovaniAds [VIDEO] : Clicked -> Application Name : "), std::string::npos) << log;
}

}  // namespace
