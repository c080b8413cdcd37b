#pragma once

// Hands work from any thread to the UI thread. Enqueue may be called from any thread; RunPending, on the UI thread
// once per frame, runs what was posted before it began, in the order it was posted (so each thread's posts keep
// their order). Work posted while it runs waits for the next frame. An action posted with a target is dropped if
// the target is gone by then. The queue is the only state shared between threads and its lock stays inside.

#include "platform/base/Object.h"
#include "platform/base/ThreadChecker.h"
#include "platform/dispatch/CrossThreadQueue.h"
#include "platform/jobs/Job.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class Scheduler;

class MainThreadDispatcher {
public:
    void Enqueue(std::function<void()> action);
    // The weak handle must be taken on the UI thread; the post itself may come from anywhere.
    void Enqueue(std::function<void()> action, Weak<const Object> target);
    // The job starts on the UI thread, running to its first wait there.
    void Enqueue(Job routine);

    // A callback for code that may call back on any thread (an SDK, a worker, a plugin): each call posts `action`,
    // with copies of the call's arguments, to run on the UI thread if `target` still lives then. Taken on the UI
    // thread, like the weak handle; the dispatcher must outlive the callback.
    template <class Action>
    auto OnUiThreadWhileAlive(const Object& target, Action action)
    {
        return [this, alive = Weak<const Object>(&target), action = std::move(action)](auto&&... args) {
            Enqueue([action, ... args = std::forward<decltype(args)>(args)] { action(args...); }, alive);
        };
    }

    void RunPending(Scheduler& scheduler);

private:
    struct Work {
        std::function<void()> action;
        std::optional<Weak<const Object>> target;
        std::optional<Job> routine;
    };
    void Post(Work work);

    ThreadChecker uiThread;
    CrossThreadQueue<Work> queue;
};

} // namespace platform
