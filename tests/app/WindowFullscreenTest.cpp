// The real window under a virtual X display (no window manager) switched to fullscreen and
// back: fullscreen fills the display, back restores the window, and every frame is drawn over
// the whole window at the size it has, never a smaller frame in a corner.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/Binary.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

/// Share of the picture's upper half that is pure black. The menu's background is a dark blue
/// and the banner a bright one, so black there is window the frame did not reach.
double BlackInUpperHalf(const testsupport::Picture& p) {
    long black = 0;
    for (int y = 0; y < p.height / 2; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.at(x, y);
            black += c[0] == 0 && c[1] == 0 && c[2] == 0 ? 1 : 0;
        }
    return static_cast<double>(black) / (static_cast<double>(p.width) * (p.height / 2));
}

class WindowFullscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::HasVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    testsupport::TempFolder temp{"fullscreen"};
    const fs::path source = fs::path(TILECHASE_RESOURCES).parent_path();
};

TEST_F(WindowFullscreenTest, FullscreenAndBackDrawTheWholeWindowAtItsSize) {
    const fs::path dir = temp.path();
    const auto o = testsupport::RunTilechase(
        "--seed 3 --ad-auto-close 1 --window-size 900x500 --data-dir " + (dir / "data").string() + " --ui-script " +
            (source / "tests/app/scripts/fullscreen.ui").string() + " --screenshot-dir " + dir.string(),
        dir, testsupport::WindowEnv("SDL_AUDIODRIVER=dummy"));
    ASSERT_EQ(o.status, 0) << o.err;
    // Each picture is named after the size the window reports; it must be that big and filled.
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        const testsupport::Picture p = testsupport::LoadPicture(entry.path());
        ASSERT_TRUE(p.rgb) << name;
        const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height);
        EXPECT_NE(name.find("-" + size + ".png"), std::string::npos) << name << " is " << size;
        EXPECT_LT(BlackInUpperHalf(p), 0.01) << name << ": the frame leaves part of the window undrawn";
    }
    EXPECT_EQ(pictures, 3) << "windowed, fullscreen and back";
    // The virtual display is 1280 x 720 (WindowEnv): fullscreen fills it, back is as it was.
    for (const char* file : {"windowed-900x500.png", "fullscreen-1280x720.png", "back-900x500.png"})
        EXPECT_TRUE(fs::exists(dir / file)) << file;
}

}  // namespace
