/*
 * Runs coroutines on components of a headless world and checks when they resume and what ends
 * them. A routine runs to its first wait inside StartCoroutine, and the frames the test runs then
 * resume it. Deactivating or destroying the owning object, or stopping the routines by hand, ends
 * them for good.
 */
#include <gtest/gtest.h>

#include "support/HeadlessWorld.h"

namespace {

struct Host : engine::Component {};

engine::Routine Mark(bool& done, float seconds, bool real) {
    if (real) co_await engine::WaitForSecondsRealtime{seconds};
    else co_await engine::WaitForSeconds{seconds};
    done = true;
}

// The counter is held by reference, so it must live for as long as the routine can be resumed.
engine::Routine CountFrames(int& count) {
    for (;;) {
        ++count;
        co_await engine::NextFrame{};
    }
}

class Routines : public testsupport::HeadlessWorld {
protected:
    Host& host() {
        if (!host_) host_ = &world().CreateObject("host").AddComponent<Host>();
        return *host_;
    }
    Host* host_ = nullptr;
};

TEST_F(Routines, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    world().time().timeScale = 0.01f;
    bool game = false, real = false;
    host().StartCoroutine(Mark(game, 0.5f, false));
    host().StartCoroutine(Mark(real, 0.5f, true));
    Seconds(0.6f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game) << "0.6 s of real time is only 0.006 s of game time";
    world().time().timeScale = 1.0f;
    // Game time now stands at about 0.606 s, past the 0.5 s wait.
    Seconds(0.6f);
    EXPECT_TRUE(game);
}

TEST_F(Routines, RunToTheFirstWaitAtOnceThenOncePerFrame) {
    int count = 0;
    host().StartCoroutine(CountFrames(count));
    EXPECT_EQ(count, 1);
    Frames(3);
    // One count from the start itself and one for each of the three frames.
    EXPECT_EQ(count, 4);
}

TEST_F(Routines, WaitUntilResumesOnTheFrameThePredicateHolds) {
    bool gate = false, done = false;
    // The flags are passed as parameters because a coroutine keeps those in its own frame, while
    // captures would live in the lambda object.
    auto routine = [](bool& g, bool& d) -> engine::Routine {
        co_await engine::WaitUntil{[&g] { return g; }};
        d = true;
    };
    host().StartCoroutine(routine(gate, done));
    Frames(5);
    EXPECT_FALSE(done);
    gate = true;
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
    int a = 0, b = 0;
    host().StartCoroutine(CountFrames(a));
    Host& other = world().CreateObject("other").AddComponent<Host>();
    other.StartCoroutine(CountFrames(b));
    host().gameObject().SetActive(false);
    world().Destroy(&other.gameObject());
    Frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Activating the object again must not revive the routine, so its count stays at 1.
    host().gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(a, 1) << "a deactivated object's routines do not come back";
    EXPECT_EQ(world().routines().Count(), 0u);
}

TEST_F(Routines, InactiveComponentStartsNothing) {
    int count = 0;
    host().gameObject().SetActive(false);
    // An id of 0 means that nothing was started; the body did not even run to its first wait.
    EXPECT_EQ(host().StartCoroutine(CountFrames(count)), 0u);
    EXPECT_EQ(count, 0);
}

TEST_F(Routines, ARoutineMayStopItselfAndStartOthers) {
    int child = 0;
    bool after = false;
    auto parent = [](Host& h, int& c, bool& a) -> engine::Routine {
        h.StartCoroutine(CountFrames(c));
        co_await engine::NextFrame{};
        // Also stops the routine making the call, which still runs on to its next wait and is not
        // resumed after it.
        h.StopAllCoroutines();
        co_await engine::NextFrame{};
        a = true;  // never reached: the routine stopped itself
    };
    host().StartCoroutine(parent(host(), child, after));
    Frames(4);
    EXPECT_FALSE(after);
    EXPECT_EQ(child, 1) << "the parent, resumed first, stopped the child before its turn";
    EXPECT_EQ(world().routines().Count(), 0u);
}

}  // namespace
