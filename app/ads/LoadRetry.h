#pragma once

// Paces the reloads of one ad placement after failures: each failure raises the attempt count and schedules the next
// load after 2, 4, 8, 16, 32 and then 64 seconds; the owner resets the count once the placement has recovered (most
// formats at a successful load). At most one reload waits at a time: scheduling again replaces the waiting one, and a
// load made directly should cancel it. UI thread; the waiting job belongs to the owner given, so it never runs after
// the owner is gone.

#include "platform/jobs/Job.h"
#include "platform/jobs/Scheduler.h"

#include <functional>

namespace platform {
class Object;
}

namespace CoreV2::Ads {

class LoadRetry {
public:
    // The wait before the next attempt after `attempt` failures: 2 to the power of min(6, attempt) seconds.
    static double Delay(int attempt);

    // One failure more: `load` runs after the delay of the raised count.
    void Schedule(platform::Scheduler& jobs, const platform::Object* owner, std::function<void()> load);
    // The failures are over: the count goes back to 0 and `load` runs at the next frame.
    void Restart(platform::Scheduler& jobs, const platform::Object* owner, std::function<void()> load);
    void Reset() { attempt = 0; }
    void Cancel() { waiting.Stop(); }
    bool IsWaiting() const { return waiting.IsRunning(); }
    int Attempt() const { return attempt; }

private:
    void StartWaiting(platform::Scheduler& jobs, const platform::Object* owner, double delay,
                      std::function<void()> load);
    static platform::Job LoadAfter(double delay, std::function<void()> load);

    int attempt = 0;
    platform::JobHandle waiting;
};

} // namespace CoreV2::Ads
