/*
 * Checks the autopilot's pointer steering against a real camera projection. A screen point found
 * for a wanted offset has to read back as that offset, and a steered drag has to press once, move
 * while held and let go on release. Both tests measure through Reading, which goes from screen to
 * world and so undoes what PointerDrag::ScreenPointFor computes.
 */
#include <gtest/gtest.h>

#include "assembly/autopilot/PointerDrag.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class PointerDragTest : public testsupport::HeadlessWorld {
protected:
    engine::Camera& MakeCamera(Vector3 position, Vector3 euler) {
        engine::GameObject& o = world().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.SetPosition(position);
        o.SetLocalRotation(engine::Quaternion::Euler(euler));
        return o.AddComponent<engine::Camera>();
    }
    // Projects a screen point to the controls' depth and keeps x and y. The tests subtract two
    // readings, so the camera's own position drops out and the offset between the two points
    // remains.
    static Vector2 Reading(const engine::Camera& camera, Vector2 screen) {
        const Vector3 p = camera.ScreenToWorldPoint(screen.x, screen.y, PointerDrag::kControlsDepth);
        return {p.x, p.y};
    }
};

TEST_F(PointerDragTest, TheFoundScreenPointReadsBackAsTheWantedOffset) {
    // The arena camera, one nearer and turned about the vertical, one looking down steeply.
    const struct {
        Vector3 position, euler;
    } cameras[] = {{{0, 14, -10}, {55, 0, 0}}, {{3, 10, 2}, {40, 30, 0}}, {{0, 20, 0}, {80, 0, 0}}};
    // The smallest offset, 0.01, is still ten times the 0.001 tolerance, so a pointer that did not
    // move at all would fail.
    const Vector2 offsets[] = {{1.5f, 0}, {0, -1.5f}, {-0.7f, 0.7f}, {0.01f, 0.02f}};
    for (const auto& c : cameras) {
        engine::Camera& camera = MakeCamera(c.position, c.euler);
        const Vector2 from{640, 288};
        for (Vector2 offset : offsets) {
            const Vector2 to = PointerDrag::ScreenPointFor(camera, from, offset);
            const Vector2 read = Reading(camera, to) - Reading(camera, from);
            EXPECT_NEAR(read.x, offset.x, 1e-3f) << "camera at " << c.position.x << "," << c.position.z;
            EXPECT_NEAR(read.y, offset.y, 1e-3f);
        }
        // The old camera goes before the next is made, so no two objects carry the MainCamera tag
        // at once.
        world().Destroy(&camera.gameObject());
        world().FlushDestroyed();
    }
}

TEST_F(PointerDragTest, SteeringPressesOnceThenDragsAndReleaseLetsGo) {
    engine::Camera& camera = MakeCamera({0, 14, -10}, {55, 0, 0});
    engine::Input& input = world().Service<engine::Input>();
    PointerDrag drag;
    const Vector2 anchor{640, 288};
    drag.Steer(input, camera, anchor, {1, 0});
    // One frame runs after each step before the input is read. GetPointerDown is true in the frame
    // of the press alone, which tells a held drag from a second press.
    world().RunFrames(1);
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.pointerPosition(), anchor) << "the press frame shows where the press began";
    drag.Steer(input, camera, anchor, {0, 1});
    world().RunFrames(1);
    EXPECT_FALSE(input.GetPointerDown()) << "one press for a whole drag";
    EXPECT_TRUE(input.GetPointer());
    // The controls run opposite to the drag's reading: wanting +z means a drag towards −y.
    const Vector2 read = Reading(camera, input.pointerPosition()) - Reading(camera, anchor);
    EXPECT_NEAR(read.x, 0, 1e-3f);
    // A direction of length 1 asks for the full drag, so {0, 1} reads as 0 in x and minus
    // fullSpeedLength in y.
    EXPECT_NEAR(read.y, -drag.fullSpeedLength, 1e-3f);
    drag.Release(input);
    world().RunFrames(1);
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(drag.held());
}

}  // namespace
