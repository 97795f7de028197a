/*
 * Exercises an event without a world: handlers are added under a target's address, raised, and
 * removed by that address, with or without a method. The harder cases change the handlers from
 * inside a running raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace {

struct Screen {
    engine::Event* event = nullptr;
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void OnInitialized() {
        journal->push_back(name);
        // Changes the event while it is being raised; the handler after this one must not be
        // skipped.
        event->Remove(this, &Screen::OnInitialized);
    }
    void Other() { journal->push_back(name + "-other"); }
};

TEST(Event, HandlerRemovingItselfDuringTheRaiseRunsOnceAndOthersStillRun) {
    engine::Event e;
    std::vector<std::string> journal;
    Screen a{&e, &journal, "a"}, b{&e, &journal, "b"};
    e.Add(&a, &Screen::OnInitialized);
    e.Add(&b, &Screen::OnInitialized);
    e.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(e.HasSubscribers());
    e.Invoke();
    EXPECT_EQ(journal.size(), 2u);
}

TEST(Event, RemovalIsByTargetAndMethod) {
    engine::Event e;
    std::vector<std::string> journal;
    Screen a{&e, &journal, "a"};
    e.Add(&a, &Screen::Other);
    e.Add(&a, &Screen::OnInitialized);
    e.Remove(&a, &Screen::Other);
    e.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"})) << "only the other method was removed";
}

TEST(Event, RemovingAnUnknownHandlerChangesNothing) {
    engine::Event e;
    int calls = 0;
    int id = 0;
    e.Add(&id, [&] { ++calls; });
    int stranger = 0;
    // An int's address serves as the identity here, and this one was never added.
    e.Remove(&stranger);
    e.Invoke();
    EXPECT_EQ(calls, 1);
    e.Remove(&id);
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Event, HandlerAddedDuringTheRaiseRunsFromTheNextRaise) {
    engine::Event e;
    int late = 0;
    int idA = 0, idB = 0;
    e.Add(&idA, [&] { e.Add(&idB, [&] { ++late; }); });
    e.Invoke();
    EXPECT_EQ(late, 0);
    // This raise runs the handler added by the first one and calls Add again. That addition has to
    // wait too, so late is 1, not 2.
    e.Invoke();
    EXPECT_EQ(late, 1);
}

}  // namespace
