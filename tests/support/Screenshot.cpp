/*
 * Takes screenshots of seeded autopilot runs and classifies their pixels by colour, so tests can
 * look for tiles and markers in a rendered frame. The classifiers read three bytes in red, green,
 * blue order, as LoadPicture delivers them.
 */
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>

#include "support/Binary.h"

namespace testsupport {

Picture LoadPicture(const std::filesystem::path& png) {
    Picture p;
    int channels = 0;
    // Asking for 3 channels drops any alpha, so a pixel is always three bytes. An unreadable file
    // leaves the pointer null.
    p.rgb = {stbi_load(png.c_str(), &p.width, &p.height, &channels, 3), stbi_image_free};
    return p;
}

bool LockedTilePixel(const unsigned char* c) {
    const int r = c[0], g = c[1], b = c[2];
    // Accepts a muted blue: (130, 140, 150) passes with a blue-red gap of 20, a pure grey fails.
    return b > g && g > r && b - r >= 8 && b - r <= 40 && r > 100 && b < 220;
}

bool UnlockedTilePixel(const unsigned char* c) {
    const int r = c[0], g = c[1], b = c[2];
    return r > 200 && g > 170 && b < 170 && r >= g && g > b + 40;
}

bool MarkerPixel(const unsigned char* c) {
    const int r = c[0], g = c[1], b = c[2];
    // Accepts a yellowish green such as (160, 220, 90), where green leads red by 60 and blue by
    // 130.
    return g >= 200 && r >= 120 && r <= 215 && b <= 140 && g - r >= 40 && g - b >= 100;
}

bool HasVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::filesystem::path AutopilotScreenshot(const std::filesystem::path& folder, const std::string& name, int frames) {
    const std::filesystem::path png = folder / (name + ".png");
    const auto o = RunTilechase("--autopilot --seed 5 --data-dir " + (folder / name).string() + " --frames " +
                                    std::to_string(frames) + " --screenshot " + png.string(),
                                folder, WindowEnv("SDL_AUDIODRIVER=dummy"));
    EXPECT_EQ(o.status, 0) << o.err;
    return png;
}

}  // namespace testsupport
