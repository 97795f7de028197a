#include <gtest/gtest.h>

#include <cmath>

#include "framework/SoundFixture.h"
#include "game/GridManager.h"
#include "game/characters/PlayerControls.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/physics/Rigidbody.h"
#include "support/GroundDirection.h"

namespace {

using engine::Key;
using engine::Vector2;
using engine::Vector3;

/// A running custom match with the player as a runner, past the tap and the countdown.
class DragDirectionTest : public testsupport::SoundScene {
protected:
    void SetUp() override {
        SoundScene::SetUp();
        GridManager* grid = GamePlayScene::Arena(world());
        ASSERT_NE(grid, nullptr);
        grid->CustomGame(PlayerType::Runner, 0, 3, 4);
        Seconds(1.0f);
        ASSERT_TRUE(Click("TapToPlay"));
        Seconds(5.0f);
        ASSERT_TRUE(grid->GameStart);
        player = world().FindObjectOfType<PlayerControls>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->rb, nullptr);
        camera = engine::Camera::main(world());
        ASSERT_NE(camera, nullptr);
    }
    /// The world direction on the ground that a screen direction points to from the player.
    Vector2 GroundDirection(Vector2 screenDirection) const {
        return testsupport::GroundDirection(*camera, player->gameObject().position(), screenDirection);
    }
    /// How well the player's velocity, a few frames into `steer`, follows `want` on the
    /// screen: the cosine between the two on the ground (1 is exactly).
    template <class Steer, class Release>
    float Follows(Vector2 want, Steer steer, Release release) {
        const Vector2 expected = GroundDirection(want);
        steer();
        Frames(6);  // the drag shows, then a physics step steers by it
        const Vector3 v = player->rb->velocity();
        release();
        Seconds(0.3f);  // a few steps on, from a new camera position
        const Vector2 flat{v.x, v.z};
        const float speed = flat.Magnitude();
        EXPECT_GT(speed, 1.0f) << "the player runs";
        return speed > 0 ? (flat.x * expected.x + flat.y * expected.y) / speed : 0.0f;
    }

    PlayerControls* player = nullptr;
    engine::Camera* camera = nullptr;
};

// A drag moves the character the way the pointer moves on the screen, and the keys the way
// they point, from each camera position the follow camera takes as the player goes round.
TEST_F(DragDirectionTest, TheCharacterRunsTheWayTheDragGoesOnTheScreen) {
    // Along the screen's axes the run follows the drag exactly. Diagonals bend towards the
    // screen's horizontal by up to about 20 degrees: the drag is read on the camera's own plane
    // (depth -105) and its vertical part laid on the ground, so the camera's 55 degree pitch
    // shortens it. Still the same quadrant, and the way the finger went.
    struct Case {
        Vector2 want;
        float cosine;
    } cases[] = {{{0, 1}, 0.98f},  {{1, 0}, 0.98f},      {{0, -1}, 0.98f},
                 {{-1, 0}, 0.98f}, {{0.6f, 0.8f}, 0.9f}, {{-0.8f, -0.6f}, 0.9f}};
    engine::Input& input = world().Service<engine::Input>();
    const Vector2 at{640, 360};
    for (const Case& c : cases) {
        const Vector2 want = c.want;  // a plain variable: lambdas may not capture a binding in clang 14
        SCOPED_TRACE(testing::Message() << "drag " << want.x << "," << want.y);
        const float got = Follows(
            want,
            [&] {
                input.PointerDown(at);
                Frames(1);
                input.PointerMove(at + want * 60.0f);
            },
            [&] { input.PointerUp(at + want * 60.0f); });
        EXPECT_GT(got, c.cosine);
    }
    const std::pair<Key, Vector2> keys[] = {
        {Key::Up, {0, 1}}, {Key::D, {1, 0}}, {Key::Down, {0, -1}}, {Key::A, {-1, 0}}};
    engine::Keyboard& keyboard = world().Service<engine::Keyboard>();
    for (const auto& k : keys) {
        const Key key = k.first;
        const Vector2 want = k.second;
        SCOPED_TRACE(testing::Message() << "key towards " << want.x << "," << want.y);
        EXPECT_GT(Follows(
                      want, [&] { keyboard.KeyDown(key); }, [&] { keyboard.KeyUp(key); }),
                  0.98f);
    }
}

}  // namespace
