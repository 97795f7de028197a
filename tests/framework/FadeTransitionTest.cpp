/*
 * Follows a fade from request to end: LoadScene starts the fade-out, its end raises OnSceneLoaded,
 * the completion then switches two objects or loads the scene in SceneName, and a fade-in leads
 * back to Clear. The fixture listens on the same event and counts fade-outs and scene loads, so
 * the tests compare counts and animator states with the time passed. A second group checks the
 * overlay's alpha without a world.
 */
#include <gtest/gtest.h>

#include "framework/FadeSystem.h"
#include "framework/FadeVisual.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneManager.h"
#include "support/HeadlessWorld.h"

namespace {

class FadeTransition : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        fader = &world().CreateObject("FadeSystem").AddComponent<FadeSystem>();
        // The builder counts its runs in loads and leaves a marker object, so a test can tell both
        // how often the scene was loaded and that its objects arrived.
        world().Service<engine::SceneManager>().Register("Next", [this](engine::World& w) {
            ++loads;
            w.CreateObject("NextScene");
        });
        fader->OnSceneLoaded.Add(this, [this] { ++fadeOutsEnded; });
    }
    void TearDown() override {
        // The handler captures this fixture, so it comes off while the world still stands.
        // Instance() is asked because it is null once the fader is gone, while the fader field
        // would still point at it.
        if (FadeSystem* f = FadeSystem::Instance()) f->OnSceneLoaded.Remove(this);
        HeadlessWorld::TearDown();
    }
    // An empty string stands for a fader without an animator, so a state check fails instead of
    // reading through null.
    std::string State() const { return fader->fadeAnim ? fader->fadeAnim->GetCurrentStateName() : ""; }
    FadeSystem* fader = nullptr;
    int loads = 0;
    int fadeOutsEnded = 0;
};

TEST_F(FadeTransition, TheFaderCarriesItsVisualWithTheTwoTriggers) {
    ASSERT_NE(fader->fadeAnim, nullptr);
    EXPECT_EQ(State(), "Clear");
    EXPECT_EQ(fader->gameObject().childCount(), 1u);
}

TEST_F(FadeTransition, AnObjectFadeSwitchesAtTheEndOfTheFadeOutThenFadesIn) {
    engine::GameObject& a = world().CreateObject("A");
    engine::GameObject& b = world().CreateObject("B");
    b.SetActive(false);
    fader->LoadScene(&a, &b);
    Frames(2);
    EXPECT_EQ(State(), "FadeOut");
    // The two waits bracket the end of the fade-out: after 0.4 s nothing has switched, and 0.2 s
    // later everything has.
    Seconds(0.4f);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(fadeOutsEnded, 0);
    Seconds(0.2f);
    EXPECT_EQ(fadeOutsEnded, 1) << "FadeEvents reported the end of the fade-out";
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(State(), "FadeIn");
    Seconds(0.5f);
    EXPECT_EQ(State(), "Clear");
    EXPECT_FALSE(fader->IsFading());
}

TEST_F(FadeTransition, TheFadeRunsOnRealTimeWhileTheGameIsPaused) {
    // At this scale the 0.6 s below are only 0.006 s of game time, too short for a fade that ran
    // on the game clock.
    world().time().timeScale = 0.01f;
    engine::GameObject& a = world().CreateObject("A");
    fader->LoadScene(&a, nullptr);
    Seconds(0.6f);
    EXPECT_FALSE(a.activeSelf());
}

TEST_F(FadeTransition, AMissingObjectIsSkippedAndTheOtherIsStillSwitched) {
    engine::GameObject& show = world().CreateObject("Show");
    show.SetActive(false);
    fader->LoadScene(nullptr, &show);
    Seconds(0.6f);
    EXPECT_TRUE(show.activeSelf());
    fader->LoadScene(&show, nullptr);
    Seconds(0.6f);
    EXPECT_FALSE(show.activeSelf());
}

TEST_F(FadeTransition, AFadeByNameLoadsTheSceneAndAnEmptyNameLoadsNothing) {
    fader->LoadScene(std::string("Next"));
    Seconds(0.6f);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(world().Find("NextScene"), nullptr);
    EXPECT_TRUE(fader->SceneName.empty());
    // An empty name still runs a whole fade, so fadeOutsEnded reaches 2 while loads stays at 1.
    fader->LoadScene(std::string());
    Seconds(0.6f);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(fadeOutsEnded, 2);
    EXPECT_EQ(FadeSystem::Instance(), fader) << "the fader survived the load";
}

TEST_F(FadeTransition, TwoCallsBeforeTheEndRunTheCompletionTwiceAndLoadOnce) {
    fader->LoadScene(std::string("Next"));
    Seconds(0.2f);
    fader->LoadScene(std::string("Next"));
    EXPECT_EQ(fader->OnSceneLoaded.Count(), 3u) << "the test's handler and the completion twice";
    Seconds(0.4f);
    EXPECT_EQ(loads, 1) << "the second run found the name cleared";
    // Both completions have taken themselves off the event, which leaves the test's own handler.
    EXPECT_EQ(fader->OnSceneLoaded.Count(), 1u);
    EXPECT_EQ(State(), "FadeIn");
}

struct AlphaCase {
    const char* state;
    float progress;
    float alpha;
};

class FadeAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(FadeAlpha, FollowsTheState) {
    EXPECT_FLOAT_EQ(FadeVisual::AlphaFor(GetParam().state, GetParam().progress, 0.8f), GetParam().alpha);
}

// The full alpha is 0.8. FadeOut rises with progress, 0.5 × 0.8 = 0.4, and stays at 0.8 when
// progress runs past 1; FadeIn falls, (1 − 0.25) × 0.8 = 0.6, and reaches 0 at 1.
INSTANTIATE_TEST_SUITE_P(States, FadeAlpha,
                         ::testing::Values(AlphaCase{"Clear", 0.5f, 0}, AlphaCase{"FadeOut", 0.5f, 0.4f},
                                           AlphaCase{"FadeOut", 3, 0.8f}, AlphaCase{"Covered", 0, 0.8f},
                                           AlphaCase{"FadeIn", 0.25f, 0.6f}, AlphaCase{"FadeIn", 1, 0}));

}  // namespace
