/*
 * Collects actions in a shared queue and runs them in batches on the UI thread.
 */
#include "platform/ads/admob/NextFrameExecutor.h"

#include "platform/base/Guarded.h"

namespace platform::admob {

void NextFrameExecutor::Post(std::function<void()> action) { queue.Push(std::move(action)); }

void NextFrameExecutor::RunPending()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Emptying the queue first leaves anything an action posts for the next run.
    std::vector<std::function<void()>> pending = queue.TakeAll();
    for (auto& action : pending) {
        if (action)
            RunGuarded(action);
    }
    queue.Recycle(std::move(pending));
}

size_t NextFrameExecutor::PendingCount() const { return queue.Size(); }

} // namespace platform::admob
