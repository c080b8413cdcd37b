/*
 * Pins down how an event treats its listeners, above all when the list changes while a call is
 * under way. Listeners run in the order they were added and are removed by the id that adding
 * returned. A call works from a snapshot, so newcomers wait for the next call, while a listener
 * that is removed before its turn is skipped.
 */
#include "platform/base/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(Event, InvokeCallsEveryListenerInOrderWithTheArguments)
{
    Event<int, std::string> event;
    std::vector<std::string> calls;
    event.AddListener([&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
    event.AddListener([&](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });

    event.Invoke(7, "x");

    EXPECT_THAT(calls, ElementsAre("a7x", "b7x"));
}

TEST(Event, RemoveListenerRemovesOnlyThatOne)
{
    Event<> event;
    std::vector<std::string> calls;
    event.AddListener([&] { calls.push_back("a"); });
    auto b = event.AddListener([&] { calls.push_back("b"); });
    event.AddListener([&] { calls.push_back("c"); });

    event.RemoveListener(b);
    // Removing an id twice, or one that was never given out, must do nothing.
    event.RemoveListener(b);
    event.RemoveListener(12345);
    event.Invoke();

    EXPECT_THAT(calls, ElementsAre("a", "c"));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(Event, ListenerThatRemovesItselfRunsOnce)
{
    Event<> event;
    int runs = 0;
    // Declared ahead of the listener, which captures it by reference: the id is known only once
    // AddListener has returned, and it is read later, during Invoke.
    Event<>::ListenerId self = 0;
    self = event.AddListener([&] {
        ++runs;
        event.RemoveListener(self);
    });

    event.Invoke();
    event.Invoke();

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, ListenerAddedDuringInvokeRunsOnlyNextTime)
{
    Event<> event;
    std::vector<std::string> calls;
    bool added = false;
    event.AddListener([&] {
        calls.push_back("adder");
        // Without the flag the adder would add another listener on each call, and the second
        // Invoke would no longer show just one newcomer.
        if (!added)
            event.AddListener([&] { calls.push_back("added"); });
        added = true;
    });

    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("adder"));
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("adder", "adder", "added"));
}

TEST(Event, ListenerWhoseTurnHasNotComeIsSkippedOnceItsSubscriptionEnds)
{
    // The first listener ends the second's subscription in one of three ways; the second then never runs, though
    // the call had already taken its snapshot. A second call, where the event lives on, reaches the first alone.
    using Ends = void (*)(std::unique_ptr<Event<int>> & event, Event<int>::ListenerId second);
    struct Case {
        const char* name;
        Ends end;
        std::vector<int> calls;
    };
    // The second listener would record 40, so its absence shows that it was skipped. Removing one
    // leaves the first listener to record 5 on the next call; after removing all, nobody is left
    // to record it.
    const Case cases[] = {
        {"removes it", [](auto& event, auto second) { event->RemoveListener(second); }, {4, 5}},
        {"removes all", [](auto& event, auto) { event->RemoveAllListeners(); }, {4}},
        {"destroys the event", [](auto& event, auto) { event.reset(); }, {4}},
    };
    for (const Case& c : cases) {
        auto event = std::make_unique<Event<int>>();
        std::vector<int> calls;
        Event<int>::ListenerId second = 0;
        event->AddListener([&](int n) {
            calls.push_back(n);
            // Has to be the last statement: in the third case it destroys the event, and with it
            // the subscription of the listener that is running.
            c.end(event, second);
        });
        second = event->AddListener([&](int n) { calls.push_back(n * 10); });

        event->Invoke(4);
        // The pointer is empty in the case that destroyed the event.
        if (event)
            event->Invoke(5);

        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

} // namespace
} // namespace platform
