// The arena's pieces working with the physics and navigation layers.
#include <gtest/gtest.h>

#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/pieces/TileBehavior.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"
#include "support/ArenaFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

/// Remembers the tags of the triggers its object entered.
struct TriggerLog : engine::Component {
    // Tags pile up for the life of the component and are not cleared between pushes, so a check
    // that a tag is absent has to come before the step that is expected to add it.
    std::vector<std::string> entered;
    void OnTriggerEnter(engine::Collider& other) override { entered.push_back(other.gameObject().tag()); }
    bool Entered(const std::string& tag) const {
        return std::find(entered.begin(), entered.end(), tag) != entered.end();
    }
};

class ArenaIntegration : public testsupport::ArenaFixture {
protected:
    // The wait of 0.75 seconds lets the match finish setting up, so that the tests can look up
    // characters in `spawned` straight after this returns.
    GridManager& Match(PlayerType side, int runners) {
        MakeEnvironment();
        GridManager& g = MakeGrid();
        g.CustomGame(side, 2, runners, 1);
        Seconds(0.75f);
        return g;
    }
    // Gives the first character with the role. With three computer runners that is one of them
    // only, and a role nobody has gives null, which callers assert on before use.
    GameObject* Spawned(GridManager& g, const std::string& role) {
        for (auto& c : g.spawned)
            if (c.role == role) return c.object.get();
        return nullptr;
    }
    // Switches off the navigation obstacles, raises `OpenGate` and steps the world until the
    // manager lowers the flag again. The loop gives up after 600 frames, so the caller has to
    // check `OpenGate` to tell finished gates from a timeout.
    void OpenGates(GridManager& g) {
        for (GameObject* door : g.Door) door->GetComponent<engine::NavMeshObstacle>()->SetEnabled(false);
        g.OpenGate = true;
        for (int i = 0; i < 600 && g.OpenGate; ++i) Frames(1);
    }
};

TEST_F(ArenaIntegration, TheFloorIsWalkableButHolesAndWallsAreNot) {
    GridManager& g = LayOut(14, 14, 4, 21);
    auto& nav = world().Service<engine::NavigationWorld>();
    ASSERT_TRUE(nav.isBaked());
    for (const TileBehavior* t : g.Tiles)
        EXPECT_TRUE(nav.SamplePosition(t->gameObject().position(), 0.2f).has_value()) << t->gameObject().name();
    for (const GameObject* o : g.gameObject().children()) {
        if (!o->CompareTag("Hole") && !o->CompareTag("Boundary")) continue;
        // Only x and z come from the piece. The height is fixed at floor level, so the search
        // radius of 0.2 tests the ground there and not the height of the piece's own origin.
        const Vector3 ground{o->position().x, 0.1f, o->position().z};
        EXPECT_FALSE(nav.SamplePosition(ground, 0.2f).has_value()) << o->name();
    }
}

TEST_F(ArenaIntegration, ClosedGatesKeepRunnersInUntilTheirObstaclesGo) {
    GridManager& g = Match(PlayerType::Neighbor, 3);
    GameObject* runner = Spawned(g, "runnerAi");
    ASSERT_NE(runner, nullptr);
    auto* agent = runner->GetComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());
    auto& nav = world().Service<engine::NavigationWorld>();
    const Vector3 from = runner->position();
    EXPECT_FALSE(nav.PathLength(from, g.escapePoint[0]).has_value()) << "the gate blocks the way out";
    // No frame is stepped between this and the next query, so the navigation world has to take the
    // missing obstacles into account at once.
    for (GameObject* door : g.Door) door->GetComponent<engine::NavMeshObstacle>()->SetEnabled(false);
    EXPECT_TRUE(nav.PathLength(from, g.escapePoint[0]).has_value()) << "an opened gate lets agents out";
}

TEST_F(ArenaIntegration, ThePlayerWalksOutOnlyThroughASunkGate) {
    GridManager& g = Match(PlayerType::Runner, 1);
    GameObject* player = Spawned(g, "playerRunner");
    ASSERT_NE(player, nullptr);
    // An enabled agent would steer the object too and compete with the velocity that `push` sets.
    player->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);  // steered by hand here
    auto& log = player->AddComponent<TriggerLog>();
    auto* body = player->GetComponent<engine::Rigidbody>();

    // Stand on the arena side of the first gate and run outwards.
    const Vector3 gate = g.Door[0]->position();
    // The gate takes the escape point's height before the subtraction, which keeps the direction
    // level. For a gate at x -5 with its escape point at x -6, `out` is (-1, 0, 0) and the start
    // lies at x -4, one unit inside.
    const Vector3 out = (g.escapePoint[0] - Vector3{gate.x, g.escapePoint[0].y, gate.z}).Normalized();
    const Vector3 start{gate.x - out.x * 1.0f, player->position().y, gate.z - out.z * 1.0f};
    auto push = [&](float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            // The velocity is set again before every frame because contact with the pole would
            // otherwise use it up. Unhindered, 1.5 seconds at 2 units per second cover about 3
            // units.
            body->SetVelocity(out * 2.0f);
            Frames(1);
        }
    };
    player->SetPosition(start);
    Frames(1);
    push(1.5f);
    EXPECT_FALSE(log.Entered("Exit")) << "the pole blocks";
    // Progress along `out` only, so sliding sideways does not count. The gate's centre is 1.0 from
    // the start: more than 0.4 shows the player really ran, less than 1.0 that it never reached
    // the centre.
    const float blockedAt = Vector3::Dot(player->position() - start, out);
    EXPECT_GT(blockedAt, 0.4f) << "it ran up to the pole";
    EXPECT_LT(blockedAt, 1.0f);

    OpenGates(g);
    EXPECT_FALSE(g.OpenGate);
    EXPECT_EQ(player->layer(), 11);
    // Carries on from where the pole stopped the player, without moving it back to the start.
    push(1.5f);
    EXPECT_TRUE(log.Entered("Exit")) << "through the sunk gate to the exit";
}

}  // namespace
