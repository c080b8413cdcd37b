#include "platform/dispatch/MainThreadDispatcher.h"

#include "platform/base/Guarded.h"
#include "platform/jobs/Scheduler.h"

namespace platform {

void MainThreadDispatcher::Enqueue(std::function<void()> action)
{
    Post({std::move(action), std::nullopt, std::nullopt});
}

void MainThreadDispatcher::Enqueue(std::function<void()> action, Weak<const Object> target)
{
    Post({std::move(action), std::move(target), std::nullopt});
}

void MainThreadDispatcher::Enqueue(Job routine) { Post({nullptr, std::nullopt, std::move(routine)}); }

void MainThreadDispatcher::Post(Work work) { queue.Push(std::move(work)); }

void MainThreadDispatcher::RunPending(Scheduler& scheduler)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    std::vector<Work> pending = queue.TakeAll();
    for (Work& work : pending) {
        if (work.routine) {
            scheduler.Start(std::move(*work.routine));
            continue;
        }
        if (work.target && work.target->IsEmpty())
            continue;
        if (work.action)
            RunGuarded(work.action);
    }
    queue.Recycle(std::move(pending));
}

} // namespace platform
