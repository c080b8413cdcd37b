/*
 * Counts failures in a row and turns the count into the delay of one waiting coroutine job, which
 * then calls the load it was given.
 */
#include "app/ads/LoadRetry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace CoreV2::Ads {

double LoadRetry::Delay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

void LoadRetry::Schedule(platform::Scheduler& jobs, const platform::Object* owner, std::function<void()> load)
{
    // Raised before the delay is worked out, so the first failure waits 2 seconds, not 1, and the
    // sixth and later ones 64.
    ++attempt;
    StartWaiting(jobs, owner, Delay(attempt), std::move(load));
}

void LoadRetry::Restart(platform::Scheduler& jobs, const platform::Object* owner, std::function<void()> load)
{
    attempt = 0;
    StartWaiting(jobs, owner, 0, std::move(load));
}

void LoadRetry::StartWaiting(platform::Scheduler& jobs, const platform::Object* owner, double delay,
                             std::function<void()> load)
{
    waiting.Stop();
    waiting = jobs.Start(LoadAfter(delay, std::move(load)), owner);
}

platform::Job LoadRetry::LoadAfter(double delay, std::function<void()> load)
{
    // A wait of 0 still lasts until the next frame.
    co_await platform::Wait::Seconds(delay);
    load();
}

} // namespace CoreV2::Ads
