// The pause screen's house interstitial in the whole game against the local backend: the game
// is paused under it, and it still lets the player close it and resume after 3 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/LocalBackend.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::ReadText;

/// Whether the house interstitial's close button took a tap, in each `dump` of the script.
std::vector<bool> CloseButtonInteractable(const std::string& dumps) {
    std::vector<bool> seen;
    std::istringstream lines(dumps);
    for (std::string line; std::getline(lines, line);) {
        const engine::Json j = engine::Json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        const std::string path = j.value("path", "");
        if (path.rfind("InterstitialAd(Clone)/", 0) == 0 && path.size() >= 8 &&
            path.compare(path.size() - 8, 8, "CloseBtn") == 0)
            seen.push_back(j.value("interactable", true));
    }
    return seen;
}

TEST(PauseScreenHouseAdTest, TheHouseInterstitialOnThePausedGameClosesAfterThreeRealSecondsAndTheMatchResumes) {
    testsupport::TempFolder temp{"pausehouse"};
    const fs::path dir = temp.path();
    const fs::path source = fs::path(TILECHASE_RESOURCES).parent_path();
    const fs::path folder = testsupport::BackendWithPlacementType(source / "tools/backend", dir / "backend",
                                                                  "PauseScreen", "CrossPromo");
    ASSERT_FALSE(folder.empty()) << "the packaged placements name the pause screen as a network placement";
    testsupport::LocalBackend backend(testsupport::LoopbackServer::ClosedPort(), folder);
    ASSERT_TRUE(backend.running());
    ASSERT_TRUE(backend.WaitUntilListening());
    const std::string base = backend.base();
    const fs::path script = source / "tests/app/scripts/pause_house.ui";
    const Outcome run = testsupport::RunTilechase("--headless --seed 3 --ad-latency 0.2 --backend " + base +
                                                      " --region-url " + base + "/getconfig/pubvendors --ui-script " +
                                                      script.string() + " --data-dir " + (dir / "data").string(),
                                                  dir);
    // The script's own expectations: the house interstitial over the pause dialogue, closed by
    // a tap 3.2 s after the pause, then the match resumed from the pause dialogue.
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(CloseButtonInteractable(run.out), (std::vector<bool>{false, false}))
        << "still filling at once and 2.7 s in: the 3 s wait is kept\n"
        << run.out;
    const std::string& log = run.err;
    EXPECT_NE(log.find("Lumenframe: Show CrossPromo Called ----------> Placement Name : PauseScreen"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Mediation sandbox: ShowInterstitial"), std::string::npos) << "no network ad on the pause";
}

}  // namespace
