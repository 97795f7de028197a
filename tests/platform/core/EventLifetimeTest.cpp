/*
 * Checks how an event treats subscribers whose component dies before it is unsubscribed.
 * Components are subscribed, destroyed through the world and sometimes flushed by a frame; then
 * the event is raised or asked for its subscribers. A destroyed component has to drop out at the
 * destroy, not at the end of the frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "support/HeadlessWorld.h"

namespace {

struct Listener : engine::Component {
    int calls = 0;
    void OnRaised() { ++calls; }
};

using EventLifetime = testsupport::HeadlessWorld;

TEST_F(EventLifetime, ADestroyedComponentIsNeverCalledAndLeavesTheEvent) {
    engine::Event event;
    auto& gone = world().CreateObject("Gone").AddComponent<Listener>();
    auto& kept = world().CreateObject("Kept").AddComponent<Listener>();
    event.Add(&gone, &Listener::OnRaised);
    event.Add(&kept, &Listener::OnRaised);

    world().Destroy(&gone.gameObject());  // destroyed, not yet flushed
    event.Invoke();
    // Read before the next frame, because the reference to gone must not be used once its memory
    // is released.
    EXPECT_EQ(gone.calls, 0);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(event.Count(), 1u);

    Frames(1);  // the component's memory is released now: the raise must not touch it
    event.Invoke();
    EXPECT_EQ(kept.calls, 2);
    EXPECT_TRUE(event.HasSubscribers());
}

TEST_F(EventLifetime, AnEventWithOnlyDestroyedSubscribersHasNone) {
    engine::Event event;
    auto& panel = world().CreateObject("Panel").AddComponent<Listener>();
    event.Add(&panel, &Listener::OnRaised);
    ASSERT_TRUE(event.HasSubscribers());
    world().Destroy(&panel);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(EventLifetime, ANewComponentAtARecycledAddressIsNotTakenForTheOldOne) {
    engine::Event event;
    auto& first = world().CreateObject("First").AddComponent<Listener>();
    event.Add(&first, &Listener::OnRaised);
    world().Destroy(&first.gameObject());
    // Releases the first component's memory, so the second may be placed at the same address.
    Frames(1);
    auto& second = world().CreateObject("Second").AddComponent<Listener>();
    event.Add(&second, &Listener::OnRaised);
    event.Remove(&second, &Listener::OnRaised);  // removes the live one, whatever the address
    event.Invoke();
    EXPECT_EQ(second.calls, 0);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(EventLifetime, AComponentNotOwnedByAWorldStaysAPlainHandler) {
    engine::Event event;
    Listener loose;  // not attached: nothing tracks its lifetime, the caller does
    event.Add(&loose, &Listener::OnRaised);
    event.Invoke();
    EXPECT_EQ(loose.calls, 1);
    // Unsubscribed by hand, since loose goes out of scope before the event does.
    event.Remove(&loose, &Listener::OnRaised);
}

}  // namespace
