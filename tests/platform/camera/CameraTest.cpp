/*
 * Checks the mapping between screen points and world points, the choice of the main camera and the
 * reading of camera settings. A screen point holds pixels in x and y and the depth along the
 * camera's forward axis in z. The fixture fixes the screen at 800 x 600 and the field of view at
 * 90 degrees, so expected points can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/input/Screen.h"
#include "platform/resources/ComponentTypes.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        // The base class has to set up the world first; everything below is created in it.
        HeadlessWorld::SetUp();
        world().Service<engine::Screen>().SetSize(800, 600);
        auto& o = world().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        cam = &o.AddComponent<engine::Camera>();
        cam->fieldOfView = 90;  // half height = depth
    }
    engine::Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenPointsMapOntoThePlaneAtTheirDepth) {
    // Unrotated camera at the origin, looking along +z; 800 x 600, aspect 4/3.
    ExpectNear(cam->ScreenToWorldPoint(400, 300, 10), {0, 0, 10});
    // At depth 10 the view is 10 high and 13.33 wide on either side of the centre, and the point
    // (800, 600) is its upper right corner. On the next line, depth 3 gives a half width of 3 *
    // 4/3 = 4.
    ExpectNear(cam->ScreenToWorldPoint(800, 600, 10), {10 * 4.0f / 3.0f, 10, 10});
    ExpectNear(cam->ScreenToWorldPoint(0, 300, 3), {-4, 0, 3});
}

TEST_F(CameraTest, NegativeDepthIsBehindTheCameraWithBothAxesMirrored) {
    const Vector3 front = cam->ScreenToWorldPoint(600, 450, 5);
    const Vector3 behind = cam->ScreenToWorldPoint(600, 450, -5);
    // Pixel (600, 450) lies halfway from the centre to the edge on both axes. At depth 5 that is
    // (3.33, 2.5, 5), and at depth -5 it is (-3.33, -2.5, -5).
    ExpectNear(behind, {-front.x, -front.y, -5});
    // The drag code relies on this: moving the pointer right moves the world point left.
    EXPECT_LT(cam->ScreenToWorldPoint(700, 300, -105).x, cam->ScreenToWorldPoint(100, 300, -105).x);
}

TEST_F(CameraTest, RoundTripThroughAMovedAndTurnedCamera) {
    cam->gameObject().SetPosition({3, 12, -8});
    cam->gameObject().SetRotation(engine::Quaternion::Euler(55, 20, 0));
    cam->fieldOfView = 40;
    // The third number is a depth, not a world coordinate. One point has a negative depth, so the
    // way back must undo the mirroring too.
    const Vector3 points[] = {{400, 300, 10}, {0, 0, 1}, {799, 599, 50}, {123, 456, -105}, {650, 20, 0.5f}};
    for (const Vector3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const Vector3 w = cam->ScreenToWorldPoint(p);
        // The tolerance is in pixels and wider than elsewhere, since float errors grow through the
        // rotation and the division by depth.
        ExpectNear(cam->WorldToScreenPoint(w), p, 2e-2f);
        // The depth is measured along the camera's forward axis.
        EXPECT_NEAR(Vector3::Dot(w - cam->gameObject().position(), cam->gameObject().forward()), p.z, 1e-3);
    }
}

TEST_F(CameraTest, PointOnTheCameraPlaneStaysFinite) {
    // The point is at depth 0, where dividing by the depth would give infinity.
    const Vector3 s = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(s.x));
    EXPECT_TRUE(std::isfinite(s.y));
    EXPECT_EQ(s.z, 0);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    auto& other = world().CreateObject("Overlay Camera").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(world()), cam);
    // Disabling the component and, further down, deactivating its object both take a camera out of
    // the choice. The tag is changed in between, so the same second camera is first passed over
    // and then found.
    cam->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(world()), nullptr) << "an untagged camera is never main";
    other.gameObject().SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(world()), &other);
    other.gameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::main(world()), nullptr);
}

TEST_F(CameraTest, TemplateValuesAndBadLimits) {
    testsupport::LogCapture log;
    auto make = engine::ComponentTypes::Prototype(
        "Camera", engine::Json::parse(R"({"fieldOfView": 35, "near": 0.5, "far": 200})"));
    ASSERT_TRUE(make);
    auto c = std::static_pointer_cast<engine::Camera>(make());
    EXPECT_FLOAT_EQ(c->fieldOfView, 35);
    EXPECT_FLOAT_EQ(c->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(c->farClipPlane, 200);
    EXPECT_TRUE(log.lines.empty());
    // This camera belongs to no object or world, as Configure only needs the JSON values.
    engine::Camera bad;
    bad.Configure(engine::Json::parse(R"({"fieldOfView": 180, "near": 5, "far": 1})"));
    // At 180 degrees the tangent of the half angle has no finite value, so the setting is refused
    // and the field of view is 60. A near plane of 5 beyond a far plane of 1 is refused too, which
    // leaves near at 0.3.
    EXPECT_FLOAT_EQ(bad.fieldOfView, 60);
    EXPECT_FLOAT_EQ(bad.nearClipPlane, 0.3f);
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
