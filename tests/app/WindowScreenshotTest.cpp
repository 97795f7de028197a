// The real window under a virtual X display: a seeded screenshot run is one picture, and that
// picture shows the arena.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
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

class WindowScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    }
    /// Runs the windowed game on a fresh virtual display to frame `frames` and returns the PNG.
    fs::path Shot(const std::string& name, int frames) {
        const fs::path png = temp / (name + ".png");
        const auto o = testsupport::RunTilechase("--autopilot --seed 5 --data-dir " + (temp / name).string() +
                                                     " --frames " + std::to_string(frames) + " --screenshot " +
                                                     png.string(),
                                                 temp.path(), testsupport::WindowEnv("SDL_AUDIODRIVER=dummy"));
        EXPECT_EQ(o.status, 0) << o.err;
        return png;
    }
    testsupport::TempFolder temp{"window"};
};

TEST_F(WindowScreenshotTest, ASeededRunGivesTheSamePictureAndItShowsTheArena) {
    // The game opens on its splash and menu; with the autopilot it is in a match by frame 400.
    const fs::path a = Shot("a", 400), b = Shot("b", 400);
    ASSERT_TRUE(fs::exists(a) && fs::exists(b));
    EXPECT_EQ(testsupport::ReadText(a), testsupport::ReadText(b)) << "frames advance by a fixed 1/60 s";

    const Picture p = Load(a);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // The locked floor tiles are a blue-grey, lit from above: blue over green over red, mid
    // bright. The ground around the arena is green and the sky dark, so neither counts.
    long tile = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.at(x, y);
            const int r = c[0], g = c[1], bl = c[2];
            if (bl > g && g > r && bl - r >= 8 && bl - r <= 40 && r > 100 && bl < 220) ++tile;
        }
    EXPECT_GT(tile, p.width * p.height / 50) << "the floor tiles cover a good part of the picture";
}

}  // namespace
