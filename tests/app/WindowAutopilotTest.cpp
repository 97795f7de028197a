// The real window under a virtual X display with the autopilot playing: after the tap and the
// countdown the picture is the arena, and a few hundred frames later the characters have moved.

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using testsupport::Picture;

long TilePixels(const Picture& p) {
    long n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            n += testsupport::LockedTilePixel(p.at(x, y)) || testsupport::UnlockedTilePixel(p.at(x, y)) ? 1 : 0;
    return n;
}

class WindowAutopilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::HasVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    Picture Shot(int frames) {
        return testsupport::LoadPicture(
            testsupport::AutopilotScreenshot(temp.path(), "frame" + std::to_string(frames), frames));
    }
    testsupport::TempFolder temp{"autopilot"};
};

TEST_F(WindowAutopilotTest, TheArenaIsDrawnAndTheCharactersMove) {
    // Frame 400 is after the tap and the three-second countdown; 700 is in the thick of it.
    const Picture early = Shot(400), late = Shot(700);
    ASSERT_TRUE(early.rgb && late.rgb);
    ASSERT_EQ(early.width, 1280);
    ASSERT_EQ(late.height, 720);
    const long all = 1280L * 720;
    EXPECT_GT(TilePixels(early), all / 20) << "the arena's floor covers a good part of the picture";
    EXPECT_GT(TilePixels(late), all / 20);
    // Below the score panels, where the arena is: the characters moved, tiles changed colour.
    long changed = 0;
    for (int y = 130; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const unsigned char *a = early.at(x, y), *b = late.at(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
        }
    EXPECT_GT(changed, all / 100) << "a few hundred frames later the match looks different";
}

}  // namespace
