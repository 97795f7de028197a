// The match camera as a player sees it: their character and the other side in the part of the
// screen the HUD leaves free, and the character marked as the camera's focus.

#include <gtest/gtest.h>

#include <string>

#include "framework/SaveData.h"
#include "game/pieces/CameraFollow.h"
#include "platform/camera/Camera.h"
#include "platform/core/Random.h"
#include "platform/input/Screen.h"
#include "platform/resources/Resources.h"
#include "support/ArenaFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Places the game's camera in an arena and measures where characters land on the screen. The safe
// frame is read from the camera's follow component, so the checks keep to its current limits.
class CameraFraming : public testsupport::ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        MakeEnvironment();
        GameObject& o = world().Instantiate(*engine::Resources::LoadTemplate("Game/MainCamera"));
        follow = o.GetComponent<CameraFollow>();
        camera = o.GetComponent<engine::Camera>();
    }
    /// Where `o`'s middle lands on screen, as fractions from the bottom-left corner.
    Vector3 OnScreen(const GameObject& o) {
        // The origin is at the character's feet, so the point measured lies 0.8 above it.
        const Vector3 p = camera->WorldToScreenPoint(o.position() + Vector3{0, 0.8f, 0});
        const auto& screen = world().Service<engine::Screen>();
        // Dividing by the screen size makes the result comparable with the safe limits, whereas z
        // stays the depth in front of the camera.
        return {p.x / static_cast<float>(screen.width()), p.y / static_cast<float>(screen.height()), p.z};
    }
    ::testing::AssertionResult InSafeFrame(const GameObject& o) {
        const Vector3 s = OnScreen(o);
        // The depth has to be tested as well, because a point behind the camera can still project
        // to coordinates inside the frame.
        if (s.z > 0 && s.x >= follow->safeLeft - 1e-3f && s.x <= follow->safeRight + 1e-3f &&
            s.y >= follow->safeBottom - 1e-3f && s.y <= follow->safeTop + 1e-3f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << o.name() << " at (" << s.x << ", " << s.y << ") depth " << s.z;
    }
    // Returns null when no spawned character has the role, so callers check the result before
    // using it.
    GameObject* Spawned(const char* role) const {
        for (const auto& c : grid->spawned)
            if (c.role == role) return c.object.get();
        return nullptr;
    }
    CameraFollow* follow = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraFraming, ARunnerSeesItselfAndTheNeighborClearOfTheHud) {
    // Every arcade arena, on many seeds: the Neighbor may start anywhere on it.
    int runnerMatches = 0;
    // 40 seeds on three sub-levels make 120 matches. About half should have the player as a
    // runner, so requiring more than 20 catches a draw that hardly ever picks that side.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        for (int sublevel : {0, 1, 2}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", sub-level " + std::to_string(sublevel));
            SaveData::Instance()->Level = 1;
            SaveData::Instance()->Sublevel = sublevel;
            // The seed has to be set before the match starts, since the side and the layout are
            // drawn from it; a failing seed can then be repeated.
            engine::Random::InitState(seed);
            MakeGrid().StartArcade();
            Seconds(0.75f);
            if (grid->playerType == PlayerType::Runner) {
                ++runnerMatches;
                GameObject* player = Spawned("playerRunner");
                GameObject* neighbor = Spawned("aiNeighbor");
                ASSERT_TRUE(player && neighbor);
                // An extra frame lets the camera take up the spawned characters before their
                // places on screen are read.
                Frames(1);
                EXPECT_TRUE(InSafeFrame(*player));
                EXPECT_TRUE(InSafeFrame(*neighbor));
                EXPECT_EQ(camera->focus.get(), player) << "what stands in front of the player fades";
            }
            // The destroyed arena is flushed at once, so its characters cannot be found or watched
            // in the next match.
            world().Destroy(&grid->gameObject());
            world().FlushDestroyed();
        }
    }
    EXPECT_GT(runnerMatches, 20) << "the draw gives about half the matches to each side";
}

TEST_F(CameraFraming, TheNeighborSeesItselfAndTheNearestRunner) {
    GridManager& g = MakeGrid();
    g.CustomGame(PlayerType::Neighbor, 2, 3, 2);
    Seconds(0.75f);
    GameObject* player = Spawned("playerNeighbor");
    ASSERT_NE(player, nullptr);
    Frames(1);
    GameObject* watched = follow->Watched();
    ASSERT_NE(watched, nullptr);
    EXPECT_TRUE(watched->CompareTag("Runners"));
    // Compares the watched runner with every computer runner still present. The small margin lets
    // two equally distant runners both pass.
    for (const auto& c : g.spawned) {
        if (!c.object || c.role != "runnerAi") continue;
        EXPECT_LE(Vector3::Distance(watched->position(), player->position()),
                  Vector3::Distance(c.object->position(), player->position()) + 1e-4f);
    }
    EXPECT_TRUE(InSafeFrame(*player));
    EXPECT_TRUE(InSafeFrame(*watched));
}

TEST_F(CameraFraming, AWatchedCharacterOutOfReachNeverPushesThePlayerOutOfView) {
    struct Case {
        Vector3 neighbor;
    };
    // The player stands at the origin, so these are also the distances between the two, on
    // different sides and far enough to strain the framing.
    const Case cases[] = {{{40, 0, 0}}, {{0, 0, 60}}, {{-30, 0, -30}}, {{0, 0, -25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Neighbor at " + std::to_string(c.neighbor.x) + ", " + std::to_string(c.neighbor.z));
        GameObject& player = world().CreateObject("player");
        player.SetTag("Runners");
        GameObject& neighbor = world().CreateObject("neighbor");
        neighbor.SetTag("Neighbor");
        neighbor.SetPosition(c.neighbor);
        // A newly set target is framed without easing, so one frame is enough to judge the view.
        follow->SetTarget(&player);
        Frames(1);
        // Only the player is checked: when both cannot fit, the watched character is the one that
        // may leave the frame.
        EXPECT_TRUE(InSafeFrame(player));
        const float height = follow->gameObject().position().y - player.position().y;
        // The camera sits at the target minus the offset, so a negative y offset puts it above.
        // With an offset of -10 its normal height is 10, and maxPullBack multiplies that into the
        // limit.
        EXPECT_LE(height, -follow->targetOffset.y * follow->maxPullBack + 1e-3f)
            << "the camera backs off no farther than its limit";
        world().Destroy(&player);
        world().Destroy(&neighbor);
        world().FlushDestroyed();
    }
}

TEST_F(CameraFraming, ANewTargetIsFramedAtOnceEvenAtThePausedTimeScale) {
    // At a hundredth of normal time, easing would hardly move the camera in one frame, so reaching
    // the exact place shows that the new target was framed by a jump.
    world().time().timeScale = 0.01f;  // the tap-to-play wait
    GameObject& player = world().CreateObject("player");
    player.SetPosition({8, 0, 8});
    follow->SetTarget(&player);
    Frames(1);
    const Vector3 expected = player.position() - follow->targetOffset;  // nobody to watch
    EXPECT_LT(Vector3::Distance(follow->gameObject().position(), expected), 1e-4f);
}

}  // namespace
