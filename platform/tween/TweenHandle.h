#pragma once

// Refers to a running tween made by Tween (Tween.h). Copies refer to the same tween; a default-constructed handle
// refers to none, and then every call does nothing. The handle does not keep the tween alive or running: the tween
// ends on its own when it completes or its target is destroyed, and IsActive then reads false. UI thread only.

#include "platform/jobs/Scheduler.h"

#include <memory>

namespace platform {

class TweenHandle {
public:
    TweenHandle() = default;

    // How many times the tween plays: a negative count repeats without end, 0 and 1 play it once. Each loop starts
    // again from the value the target had when the tween was made. Returns this handle, to chain on creation.
    TweenHandle& SetLoops(int count);
    // Stops the tween where it stands, without jumping to its end value.
    void Kill();
    bool IsActive() const;

private:
    friend class Tween;

    TweenHandle(JobHandle job, std::shared_ptr<int> loops);

    JobHandle job;
    // Shared with the running tween, which reads it every frame, so that SetLoops after creation takes effect.
    std::shared_ptr<int> loops;
};

} // namespace platform
