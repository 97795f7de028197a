/*
 * Checks that the screen's orientation comes from its width and height until one is set by hand.
 */
#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::ScreenOrientation;

class ScreenTest : public testsupport::HeadlessWorld {};

TEST_F(ScreenTest, OrientationFollowsTheShapeUntilSet) {
    auto& screen = world().Service<engine::Screen>();
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft);
    screen.SetSize(720, 1280);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
    screen.SetSize(800, 800);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft) << "a square window counts as landscape";
    screen.SetOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::PortraitUpsideDown);
    // Setting Unknown hands the choice back to the shape. Otherwise PortraitUpsideDown would still
    // be reported after the resize below.
    screen.SetOrientation(ScreenOrientation::Unknown);
    screen.SetSize(720, 1280);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
}

}  // namespace
