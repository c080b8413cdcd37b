#include "platform/jobs/BackgroundWorker.h"

#include "platform/log/Log.h"

#include <string>

namespace platform {

size_t BackgroundWorker::Finish(std::chrono::milliseconds limit)
{
    size_t unfinished = worker.WaitForIdleFor(limit);
    if (unfinished > 0)
        Log::Error("The app's background work could not finish " + std::to_string(unfinished) + " tasks within " +
                   std::to_string(limit.count()) +
                   " ms before exit; the one running is waited for, the rest are dropped.");
    return unfinished;
}

} // namespace platform
