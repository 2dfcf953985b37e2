/*
 * Exercises the listener list of an event: adding, removing by id, and invoking, including changes
 * made by a listener while the event is running. Each listener appends its name to a shared list,
 * so the order and number of calls can be compared as a whole.
 */
#include "engine/data/PersistentEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::PersistentEvent;

namespace {

TEST(PersistentEventListeners, RemovedListenersAreNotCalledAgainAndUnknownIdsAreRefused) {
    PersistentEvent ev;
    std::vector<std::string> calls;
    auto a = ev.AddListener([&] { calls.push_back("a"); });
    auto b = ev.AddListener([&] { calls.push_back("b"); });
    ev.AddListener([&] { calls.push_back("c"); });
    ev.Invoke();
    EXPECT_TRUE(ev.RemoveListener(b));
    EXPECT_FALSE(ev.RemoveListener(b)) << "already gone";
    EXPECT_FALSE(ev.RemoveListener(12345));
    ev.Invoke();
    EXPECT_TRUE(ev.RemoveListener(a));
    ev.Invoke();
    // The three invokes add "a b c", then "a c" once b is gone, then "c" alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "a", "c", "c"}));
    EXPECT_EQ(ev.listenerCount(), 1u);
}

TEST(PersistentEventListeners, ChangesDuringAnInvokeTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    PersistentEvent ev;
    std::vector<std::string> calls;
    // Both ids are captured by reference and read only when the listener runs, by which time the
    // assignments below have filled them in.
    PersistentEvent::ListenerId second = 0;
    PersistentEvent::ListenerId first = 0;
    // The first listener removes itself and the second (a view hidden by its own button), and adds a third.
    first = ev.AddListener([&] {
        calls.push_back("first");
        ev.RemoveListener(first);
        ev.RemoveListener(second);
        ev.AddListener([&] { calls.push_back("third"); });
    });
    second = ev.AddListener([&] { calls.push_back("second"); });
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Only the third listener is left now. It was added once, because the first ran once before
    // removing itself.
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

} // namespace
