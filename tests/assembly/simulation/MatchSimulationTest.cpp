#include "assembly/simulation/MatchSimulation.h"

#include <gtest/gtest.h>

#include <string>

#include "assembly/GameComponents.h"
#include "platform/app/Application.h"
#include "platform/resources/Resources.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// A match nobody plays ends as a stall after the stall time, and the log says where it stood
// (play begun or not, arena and match screen, a quit request), so a stall in a sweep tells at
// once which part of the match it stopped in.
TEST(MatchSimulationTest, AMatchNobodyPlaysIsAStallThatSaysWhereItStood) {
    RegisterGameComponents();  // the scene's templates name them
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    testsupport::TempFolder folder("stall");
    const std::filesystem::path before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(folder.path());
    testsupport::LogCapture log;
    MatchPlan plan;
    plan.seed = 27872;
    plan.autopilot = false;  // nobody plays the player's side
    plan.stallSeconds = 5;
    const MatchReport report = MatchSimulation::Play(plan);
    engine::Application::SetPersistentDataPath(before);

    EXPECT_EQ(report.outcome, "stall");
    EXPECT_GT(report.gameSeconds, plan.stallSeconds);
    std::string told;
    for (const auto& line : log.lines)
        if (line.level == engine::LogLevel::Error && line.text.rfind("match stalled: ", 0) == 0) told = line.text;
    EXPECT_NE(told.find("play began"), std::string::npos) << told;
    EXPECT_NE(told.find("arena placed"), std::string::npos) << told;
    EXPECT_NE(told.find("match screen placed"), std::string::npos) << told;
    EXPECT_EQ(told.find("a quit was requested"), std::string::npos) << told;
}

}  // namespace
