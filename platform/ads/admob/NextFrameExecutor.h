#pragma once

// The first network's next-frame executor: actions posted from any thread run on the UI thread in the frame's
// after-dispatch stage, in the order they were posted (so each thread's posts keep their order). Actions posted
// while it runs wait for the next frame. An exception escaping an action is logged and the rest still run.
// The queue is the only state here that threads share; its lock stays inside.

#include "platform/base/ThreadChecker.h"
#include "platform/dispatch/CrossThreadQueue.h"

#include <functional>

namespace platform::admob {

class NextFrameExecutor {
public:
    // Any thread.
    void Post(std::function<void()> action);
    // UI thread, once per frame.
    void RunPending();
    // Any thread.
    size_t PendingCount() const;

private:
    ThreadChecker uiThread;
    CrossThreadQueue<std::function<void()>> queue;
};

} // namespace platform::admob
