// The real window under a virtual X display: a seeded screenshot run is one picture, and that
// picture shows the arena.

#include <gtest/gtest.h>

#include "support/Binary.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class WindowScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::HasVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    /// Runs the windowed game on a fresh virtual display to frame `frames` and returns the PNG.
    fs::path Shot(const std::string& name, int frames) {
        return testsupport::AutopilotScreenshot(temp.path(), name, frames);
    }
    testsupport::TempFolder temp{"window"};
};

TEST_F(WindowScreenshotTest, ASeededRunGivesTheSamePictureAndItShowsTheArena) {
    // The game opens on its splash and menu; with the autopilot it is in a match by frame 400.
    const fs::path a = Shot("a", 400), b = Shot("b", 400);
    ASSERT_TRUE(fs::exists(a) && fs::exists(b));
    EXPECT_EQ(testsupport::ReadText(a), testsupport::ReadText(b)) << "frames advance by a fixed 1/60 s";

    const testsupport::Picture p = testsupport::LoadPicture(a);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // The locked floor tiles: the ground and the sky do not count.
    long tile = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) tile += testsupport::LockedTilePixel(p.at(x, y)) ? 1 : 0;
    EXPECT_GT(tile, p.width * p.height / 50) << "the floor tiles cover a good part of the picture";
}

TEST_F(WindowScreenshotTest, ThePlayersRunnerWearsItsMarkerAndNothingElseHasItsColour) {
    // Frame 700 of seed 5: the player's runner is in play. The marker's arrow is drawn unlit over
    // everything, so its lime shows whatever stands in front; nothing else on the arena is lime.
    const testsupport::Picture p = testsupport::LoadPicture(Shot("marker", 700));
    ASSERT_EQ(p.width, 1280);
    long lime = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) lime += testsupport::MarkerPixel(p.at(x, y)) ? 1 : 0;
    EXPECT_GT(lime, 300) << "the arrow and the ring round the feet";
    EXPECT_LT(lime, 6000) << "and nothing else";
}

}  // namespace
