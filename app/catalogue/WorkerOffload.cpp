/*
 * Wraps a worker and a dispatcher into one function that posts the work, then queues its
 * continuation with a weak handle to the owner.
 */
#include "app/catalogue/WorkerOffload.h"

#include "platform/dispatch/MainThreadDispatcher.h"
#include "platform/jobs/BackgroundWorker.h"

WorkerOffload OffloadTo(platform::BackgroundWorker& worker, platform::MainThreadDispatcher& dispatcher,
                        const platform::Object& owner)
{
    platform::Weak<const platform::Object> self(&owner);
    // Both are captured by reference and must outlive the returned function.
    return [&worker, &dispatcher, self](std::function<void()> work, std::function<void()> then) {
        worker.Post([&dispatcher, self, work = std::move(work), then = std::move(then)] {
            work();
            dispatcher.Enqueue(then, self);
        });
    };
}
