// The real window under a virtual X display with the autopilot playing: after the tap and the
// countdown the picture is the arena, and a few hundred frames later the characters have moved.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const { return rgb.get() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

Picture Load(const fs::path& png) {
    Picture p;
    int channels = 0;
    p.rgb.reset(stbi_load(png.c_str(), &p.width, &p.height, &channels, 3));
    return p;
}

/// Floor tiles in the picture: locked ones blue-grey, unlocked ones warm yellow, lit from above.
long TilePixels(const Picture& p) {
    long n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.at(x, y);
            const int r = c[0], g = c[1], b = c[2];
            const bool locked = b > g && g > r && b - r >= 8 && b - r <= 40 && r > 100 && b < 220;
            const bool unlocked = r > 200 && g > 170 && b < 170 && r >= g && g > b + 40;
            n += locked || unlocked ? 1 : 0;
        }
    return n;
}

class WindowAutopilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    }
    Picture Shot(int frames) {
        const std::string name = "frame" + std::to_string(frames);
        const fs::path png = temp / (name + ".png");
        const auto o = testsupport::RunTilechase("--autopilot --seed 5 --data-dir " + (temp / name).string() +
                                                     " --frames " + std::to_string(frames) + " --screenshot " +
                                                     png.string(),
                                                 temp.path(), testsupport::WindowEnv("SDL_AUDIODRIVER=dummy"));
        EXPECT_EQ(o.status, 0) << o.err;
        return Load(png);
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
