#include "platform/dispatch/MainThreadDispatcher.h"

#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "support/LogCapture.h"
#include "tests/platform/support/UpdateHook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::UpdateHook;

constexpr double Frame = 1.0 / 60;

TEST(MainThreadDispatcher, ActionsPostedFromManyThreadsRunOnUiThreadInEachThreadsOrder)
{
    constexpr int Threads = 8;
    constexpr int PostsPerThread = 10'000;
    Engine engine;
    const std::thread::id ui = std::this_thread::get_id();
    // Touched only by the actions, hence only on the UI thread.
    std::vector<std::vector<int>> ranPerThread(Threads);
    int offUiThread = 0;

    std::latch go(Threads);
    std::atomic<int> donePosting = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t) {
        posters.emplace_back([&, t] {
            go.arrive_and_wait();
            for (int i = 0; i < PostsPerThread; ++i) {
                engine.Dispatcher().Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != ui)
                        ++offUiThread;
                    ranPerThread[t].push_back(i);
                });
            }
            ++donePosting;
        });
    }
    // Frames run while the threads post, so posting races with the queue being taken.
    while (donePosting < Threads)
        engine.RunFrame(Frame);
    for (auto& poster : posters)
        poster.join();
    engine.RunFrame(Frame);

    EXPECT_EQ(offUiThread, 0);
    for (int t = 0; t < Threads; ++t) {
        SCOPED_TRACE(::testing::Message() << "thread " << t);
        ASSERT_EQ(ranPerThread[t].size(), static_cast<size_t>(PostsPerThread));
        for (int i = 0; i < PostsPerThread; ++i)
            ASSERT_EQ(ranPerThread[t][i], i);
    }
}

TEST(MainThreadDispatcher, WorkPostedWhileRunningWaitsForNextFrame)
{
    Engine engine;
    std::vector<std::string> log;
    auto job = [](std::vector<std::string>* out) -> Job {
        out->push_back("job@" + std::to_string(Time::FrameCount()));
        co_return;
    };
    engine.Dispatcher().Enqueue([&] {
        log.push_back("first@" + std::to_string(Time::FrameCount()));
        engine.Dispatcher().Enqueue([&] { log.push_back("second@" + std::to_string(Time::FrameCount())); });
        engine.Dispatcher().Enqueue(job(&log));
    });

    engine.RunFrame(Frame);
    EXPECT_THAT(log, ElementsAre("first@0"));
    engine.RunFrame(Frame);
    EXPECT_THAT(log, ElementsAre("first@0", "second@1", "job@1"));
}

TEST(MainThreadDispatcher, ActionWhoseTargetIsGoneBeforeTheRunIsDropped)
{
    struct Target : Object {};
    struct Case {
        const char* name;
        bool destroyTarget;
    };
    const Case cases[] = {{"target alive", false}, {"target destroyed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto target = std::make_unique<Target>();
        bool ran = false;
        engine.Dispatcher().Enqueue([&] { ran = true; }, Weak<const Object>(target.get()));
        if (c.destroyTarget)
            target.reset();

        engine.RunFrame(Frame);

        EXPECT_EQ(ran, !c.destroyTarget);
    }
}

TEST(MainThreadDispatcher, CallbackCalledOnAnotherThreadRunsOnUiThreadWhileItsTargetLives)
{
    struct Target : Object {};
    struct Case {
        const char* name;
        bool destroyTarget;
        std::vector<std::string> runs;
    };
    const Case cases[] = {{"target alive", false, {"first", "second"}}, {"target destroyed", true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto target = std::make_unique<Target>();
        std::vector<std::string> runs;
        bool offUiThread = false;
        std::function<void(const std::string&)> callback =
            engine.Dispatcher().OnUiThreadWhileAlive(*target, [&](const std::string& text) {
                offUiThread = offUiThread || !engine.UiThread().CalledOnValidThread();
                runs.push_back(text);
            });
        std::thread sdk([&] {
            callback("first");
            callback("second");
        });
        sdk.join();
        EXPECT_TRUE(runs.empty());
        if (c.destroyTarget)
            target.reset();

        engine.RunFrame(Frame);

        EXPECT_EQ(runs, c.runs);
        EXPECT_FALSE(offUiThread);
    }
}

TEST(MainThreadDispatcher, ActionForGameObjectDestroyedInTheFrameBeforeIsDropped)
{
    // A panel posts work for itself, then is closed in the same Update; the work must not run on the next frame.
    Engine engine;
    GameObject& panel = engine.CreateObject("Panel");
    bool ran = false;
    bool posted = false;
    engine.CreateObject("Closer").AddComponent<UpdateHook>([&] {
        if (posted)
            return;
        posted = true;
        engine.Dispatcher().Enqueue([&] { ran = true; }, Weak<const Object>(&panel));
        engine.Destroy(panel);
    });

    engine.RunFrame(Frame);
    engine.RunFrame(Frame);

    EXPECT_TRUE(posted);
    EXPECT_FALSE(ran);
}

TEST(MainThreadDispatcher, JobEnqueuedFromAnotherThreadStartsOnUiThreadAtNextFrame)
{
    Engine engine;
    const std::thread::id ui = std::this_thread::get_id();
    std::optional<std::thread::id> startedOn;
    std::optional<std::uint64_t> startedIn;
    std::optional<std::uint64_t> resumedIn;
    auto job = [](std::optional<std::thread::id>* thread, std::optional<std::uint64_t>* start,
                  std::optional<std::uint64_t>* resume) -> Job {
        *thread = std::this_thread::get_id();
        *start = Time::FrameCount();
        co_await Wait::NextFrame();
        *resume = Time::FrameCount();
    };
    engine.RunFrame(Frame);

    std::thread([&] { engine.Dispatcher().Enqueue(job(&startedOn, &startedIn, &resumedIn)); }).join();
    EXPECT_FALSE(startedOn.has_value());
    engine.RunFrame(Frame);

    ASSERT_TRUE(startedOn.has_value());
    EXPECT_EQ(*startedOn, ui);
    EXPECT_EQ(startedIn, 1u);
    EXPECT_EQ(engine.Jobs().RunningCount(), 1u);
    engine.RunFrame(Frame);
    EXPECT_EQ(resumedIn, 2u);
}

TEST(MainThreadDispatcher, ExceptionEscapingActionIsLoggedAndTheFrameGoesOn)
{
    LogCapture capture;
    Engine engine;
    std::vector<std::string> log;
    engine.CreateObject("Ticker").AddComponent<UpdateHook>([&] { log.push_back("update"); });
    engine.Dispatcher().Enqueue([] { throw std::runtime_error("action failed on purpose"); });
    engine.Dispatcher().Enqueue([&] { log.push_back("next action"); });

    engine.RunFrame(Frame);

    EXPECT_EQ(capture.Count(LogLevel::Exception, "action failed on purpose"), 1u);
    EXPECT_THAT(log, ElementsAre("next action", "update"));
}

} // namespace
} // namespace platform
