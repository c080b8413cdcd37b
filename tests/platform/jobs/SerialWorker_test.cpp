#include "platform/jobs/SerialWorker.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using platform::SerialWorker;

TEST(SerialWorker, WaitForIdleForGivesUpAndCountsWhatIsUnfinished)
{
    for (SerialWorker::Start start : {SerialWorker::Start::AtOnce, SerialWorker::Start::WhenWaitedFor}) {
        SerialWorker worker(start);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        int ran = 0;
        worker.Post([released] { released.wait(); });
        worker.Post([&ran] { ++ran; });

        // The first task runs and blocks; the second waits behind it.
        EXPECT_EQ(worker.WaitForIdleFor(std::chrono::milliseconds(20)), 2u);
        release.set_value();
        EXPECT_EQ(worker.WaitForIdleFor(std::chrono::seconds(30)), 0u);
        EXPECT_EQ(ran, 1);
    }
}

} // namespace
