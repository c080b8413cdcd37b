/*
 * Checks a queue that holds actions until the next frame, through the static ExecuteInUpdate
 * served by a rig that steps engine frames, and directly through an executor's Post and
 * RunPending. The cases cover the queue's place within a frame, posts from other threads, an
 * action that throws, and a post made before a rig exists. Actions capture test locals by
 * reference, so those locals have to stay alive until the frame that runs them.
 */
#include "platform/ads/admob/NextFrameExecutor.h"

#include "platform/ads/admob/MobileAdsEventExecutor.h"
#include "support/LogCapture.h"
#include "tests/platform/ads/AdTestRig.h"
#include "tests/platform/support/UpdateHook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform::admob {
namespace {

using platform::testing::AdTestRig;
using ::testing::ElementsAre;

TEST(MobileAdsEventExecutor, RunsAfterTheDispatcherAndBeforeUpdatesInPostingOrder)
{
    AdTestRig rig;
    std::vector<std::string> order;
    rig.engine.CreateObject("Hook").AddComponent<platform::testing::UpdateHook>([&] { order.push_back("update"); });
    // Posted before the dispatcher entry below yet expected after it, so the result proves a fixed
    // place in the frame rather than plain posting order.
    MobileAdsEventExecutor::ExecuteInUpdate([&] { order.push_back("first"); });
    rig.engine.Dispatcher().Enqueue([&] { order.push_back("dispatcher"); });
    MobileAdsEventExecutor::ExecuteInUpdate([&] {
        order.push_back("second");
        // Posted while the queue runs: the next frame.
        MobileAdsEventExecutor::ExecuteInUpdate([&] { order.push_back("later"); });
    });
    rig.Frames(1);
    EXPECT_THAT(order, ElementsAre("dispatcher", "first", "second", "update"));
    rig.Frames(1);
    EXPECT_THAT(order, ElementsAre("dispatcher", "first", "second", "update", "later", "update"));
}

TEST(MobileAdsEventExecutor, PostsFromManyThreadsRunOnTheUiThreadInEachThreadsOrder)
{
    constexpr int Threads = 4;
    constexpr int PostsPerThread = 2000;
    AdTestRig rig;
    const std::thread::id ui = std::this_thread::get_id();
    // Touched only by the actions, hence only on the UI thread.
    std::vector<std::vector<int>> ran(Threads);
    int offUiThread = 0;
    // Holds the posters until all four have arrived, so their posts really overlap.
    std::latch go(Threads);
    std::atomic<int> donePosting = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t) {
        posters.emplace_back([&, t] {
            go.arrive_and_wait();
            for (int i = 0; i < PostsPerThread; ++i) {
                // The loop variables are copied because the action runs in a later frame, when
                // they have moved on or are gone.
                MobileAdsEventExecutor::ExecuteInUpdate([&, t, i] {
                    offUiThread += std::this_thread::get_id() != ui;
                    ran[t].push_back(i);
                });
            }
            ++donePosting;
        });
    }
    // Frames run while the threads still post, so the queue is drained and filled at the same
    // time.
    while (donePosting < Threads)
        rig.Frames(1);
    for (auto& poster : posters)
        poster.join();
    // Picks up actions posted after the loop's last frame had already emptied the queue.
    rig.Frames(1);
    EXPECT_EQ(offUiThread, 0);
    for (auto& each : ran) {
        ASSERT_EQ(each.size(), static_cast<size_t>(PostsPerThread));
        for (int i = 0; i < PostsPerThread; ++i)
            ASSERT_EQ(each[static_cast<size_t>(i)], i);
    }
}

TEST(MobileAdsEventExecutor, AnActionThatThrowsIsLoggedAndTheRestStillRun)
{
    LogCapture log;
    NextFrameExecutor executor;
    std::vector<int> ran;
    executor.Post([&] { ran.push_back(1); });
    executor.Post([] { throw std::runtime_error("Broken action."); });
    executor.Post([&] { ran.push_back(3); });
    EXPECT_EQ(executor.PendingCount(), 3u);
    executor.RunPending();
    EXPECT_THAT(ran, ElementsAre(1, 3));
    EXPECT_EQ(log.Count(LogLevel::Exception, "Broken action."), 1u);
    EXPECT_EQ(executor.PendingCount(), 0u);
}

TEST(MobileAdsEventExecutor, PostsWithoutAStandInAreDropped)
{
    bool ran = false;
    // Has to come before the rig is built: the frame run afterwards must not deliver it.
    MobileAdsEventExecutor::ExecuteInUpdate([&] { ran = true; });
    AdTestRig rig;
    rig.Frames(1);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace platform::admob
