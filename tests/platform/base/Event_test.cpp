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
    event.RemoveListener(b);
    event.RemoveListener(12345);
    event.Invoke();

    EXPECT_THAT(calls, ElementsAre("a", "c"));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(Event, ListenerRemovedDuringInvokeStillRunsThatTime)
{
    Event<> event;
    std::vector<std::string> calls;
    Event<>::ListenerId victim = 0;
    event.AddListener([&] {
        calls.push_back("remover");
        event.RemoveListener(victim);
    });
    victim = event.AddListener([&] { calls.push_back("victim"); });

    event.Invoke();
    event.Invoke();

    EXPECT_THAT(calls, ElementsAre("remover", "victim", "remover"));
}

TEST(Event, ListenerThatRemovesItselfRunsOnce)
{
    Event<> event;
    int runs = 0;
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
        if (!added)
            event.AddListener([&] { calls.push_back("added"); });
        added = true;
    });

    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("adder"));
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("adder", "adder", "added"));
}

TEST(Event, ListenerMayDestroyTheEventDuringInvoke)
{
    auto event = std::make_unique<Event<int>>();
    std::vector<int> calls;
    event->AddListener([&](int n) {
        calls.push_back(n);
        event.reset();
    });
    event->AddListener([&](int n) { calls.push_back(n * 10); });

    event->Invoke(4);

    EXPECT_EQ(event, nullptr);
    EXPECT_THAT(calls, ElementsAre(4, 40));
}

TEST(Event, RemoveAllListenersDuringInvokeChangesOnlyLaterCalls)
{
    Event<> event;
    std::vector<std::string> calls;
    event.AddListener([&] {
        calls.push_back("a");
        event.RemoveAllListeners();
    });
    event.AddListener([&] { calls.push_back("b"); });

    event.Invoke();
    event.Invoke();

    EXPECT_THAT(calls, ElementsAre("a", "b"));
}

} // namespace
} // namespace platform
