/*
 * Checks that windows of several sizes map to a canvas 720 units high, and that points convert
 * both ways.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiCanvas.h"

namespace {

using engine::UiCanvas;
using engine::Vector2;

TEST(UiCanvasTest, TheCanvasIsAlwaysSevenHundredTwentyUnitsHigh) {
    struct Case {
        int width, height;
        float scale, canvasWidth;
    } cases[] = {
        {1280, 720, 1, 1280},          {3840, 2160, 3, 1280},           {1920, 1080, 1.5f, 1280},
        {800, 600, 600.0f / 720, 960}, {720, 1280, 1280.0f / 720, 405}, {0, 0, 1.0f / 720, 720},
    };
    // Scale is height / 720 and canvas width is width / scale: 800 x 600 gives 600 / 720 and 960.
    // The 0 x 0 window gets the numbers of a 1 x 1 one, so its scale is not zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const UiCanvas canvas = UiCanvas::ForWindow(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas.scale, c.scale);
        EXPECT_FLOAT_EQ(canvas.size.y, 720);
        EXPECT_NEAR(canvas.size.x, c.canvasWidth, 1e-3);
    }
}

TEST(UiCanvasTest, WindowPointsAndCanvasPointsMapBothWays) {
    const UiCanvas canvas = UiCanvas::ForWindow(3840, 2160);
    // Window y runs down and canvas y runs up, so the window's top is 720.
    const Vector2 topLeft = canvas.FromWindow(0, 0), bottomRight = canvas.FromWindow(3840, 2160);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 720);
    EXPECT_FLOAT_EQ(bottomRight.x, 1280);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
    const Vector2 p = canvas.FromWindow(1000, 300);
    const Vector2 back = canvas.ToWindow(p);
    EXPECT_FLOAT_EQ(back.x, 1000);
    EXPECT_FLOAT_EQ(back.y, 300);
}

}  // namespace
