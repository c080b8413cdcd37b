#include "platform/tween/TweenHandle.h"

namespace platform {

TweenHandle::TweenHandle(JobHandle j, std::shared_ptr<int> l) : job(std::move(j)), loops(std::move(l)) {}

TweenHandle& TweenHandle::SetLoops(int count)
{
    if (loops)
        *loops = count;
    return *this;
}

void TweenHandle::Kill() { job.Stop(); }

bool TweenHandle::IsActive() const { return job.IsRunning(); }

} // namespace platform
