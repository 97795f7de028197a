/*
 * Loads a registered scene over several frames and checks when its preload steps, its progress and
 * its activation take place. The fixture leaves the Loading scene open; a test then asks for a
 * load and runs frames by hand. The returned handle reports progress and carries the flag that
 * allows activation. The counters stepsRun and builds tell the preparation apart from the building
 * of the new scene.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace {

class AsyncSceneLoadTest : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        // Registered without steps, which the minimum-steps test below relies on.
        scenes().Register("Loading", [](engine::World& w) { w.CreateObject("LoadingBar"); });
        std::vector<engine::SceneManager::Step> steps;
        // Five steps, each adding one to stepsRun, so the counter equals the number of preparation
        // frames that have run.
        for (int i = 0; i < 5; ++i) steps.emplace_back([this] { ++stepsRun; });
        scenes().Register(
            "GamePlay",
            [this](engine::World& w) {
                ++builds;
                w.CreateObject("Arena");
            },
            steps);
        scenes().LoadScene("Loading");
    }
    engine::SceneManager& scenes() { return world().Service<engine::SceneManager>(); }
    int stepsRun = 0;
    int builds = 0;
};

TEST_F(AsyncSceneLoadTest, PreparesOverFramesAndHoldsAtNineTenthsUntilAllowed) {
    std::shared_ptr<engine::AsyncSceneLoad> load = scenes().LoadSceneAsync("GamePlay");
    ASSERT_NE(load, nullptr);
    load->allowSceneActivation = false;
    float last = load->progress();
    EXPECT_EQ(last, 0.0f);
    for (int frame = 1; frame <= 5; ++frame) {
        Frames(1);
        EXPECT_EQ(stepsRun, frame) << "one preload step a frame";
        EXPECT_GT(load->progress(), last);
        last = load->progress();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    // Far more frames than the steps need: while activation is not allowed, progress stays at 0.9
    // and the scene's builder does not run.
    Frames(30);
    EXPECT_EQ(load->progress(), 0.9f) << "held, at exactly 0.9";
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(builds, 0);
    EXPECT_NE(world().Find("LoadingBar"), nullptr) << "the open scene runs on meanwhile";

    load->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(world().Find("LoadingBar"), nullptr);
    EXPECT_NE(world().Find("Arena"), nullptr);
    EXPECT_EQ(scenes().activeScene(), "GamePlay");
    EXPECT_EQ(scenes().pending(), nullptr);
}

TEST_F(AsyncSceneLoadTest, AllowedFromTheStartItActivatesAfterItsSteps) {
    std::shared_ptr<engine::AsyncSceneLoad> load = scenes().LoadSceneAsync("GamePlay");
    Frames(5);
    EXPECT_FALSE(load->isDone()) << "not within the frames of its preparation";
    // Frames 1 to 5 run the five steps; the sixth activates the scene.
    Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(builds, 1);
}

TEST_F(AsyncSceneLoadTest, ASceneWithoutStepsStillTakesSeveralFrames) {
    std::shared_ptr<engine::AsyncSceneLoad> load = scenes().LoadSceneAsync("Loading");
    Frames(static_cast<int>(engine::SceneManager::kMinimumSteps));
    EXPECT_FALSE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    Frames(1);
    EXPECT_TRUE(load->isDone());
}

TEST_F(AsyncSceneLoadTest, UnknownSceneOrASecondLoadIsRefused) {
    testsupport::LogCapture log;
    EXPECT_EQ(scenes().LoadSceneAsync("Nowhere"), nullptr);
    std::shared_ptr<engine::AsyncSceneLoad> first = scenes().LoadSceneAsync("GamePlay");
    ASSERT_NE(first, nullptr);
    // Loading is a registered name, so this refusal comes from the load of GamePlay that is still
    // pending. With the unknown name above, that makes the two log lines.
    EXPECT_EQ(scenes().LoadSceneAsync("Loading"), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
    Frames(6);
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(scenes().activeScene(), "GamePlay");
}

}  // namespace
