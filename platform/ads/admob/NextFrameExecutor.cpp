#include "platform/ads/admob/NextFrameExecutor.h"

#include "platform/runtime/Guarded.h"

namespace platform::admob {

void NextFrameExecutor::Post(std::function<void()> action)
{
    std::lock_guard lock(mutex);
    queue.push_back(std::move(action));
}

void NextFrameExecutor::RunPending()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    std::vector<std::function<void()>> pending = std::move(spare);
    pending.clear();
    {
        std::lock_guard lock(mutex);
        pending.swap(queue);
    }
    for (auto& action : pending) {
        if (action)
            RunGuarded(action);
    }
    pending.clear();
    spare = std::move(pending);
}

size_t NextFrameExecutor::PendingCount() const
{
    std::lock_guard lock(mutex);
    return queue.size();
}

} // namespace platform::admob
