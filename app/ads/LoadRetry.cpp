#include "app/ads/LoadRetry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace CoreV2::Ads {

double LoadRetry::Delay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

void LoadRetry::Schedule(platform::Scheduler& jobs, const platform::Object* owner, std::function<void()> load)
{
    ++attempt;
    waiting.Stop();
    waiting = jobs.Start(LoadAfter(Delay(attempt), std::move(load)), owner);
}

platform::Job LoadRetry::LoadAfter(double delay, std::function<void()> load)
{
    co_await platform::Wait::Seconds(delay);
    load();
}

} // namespace CoreV2::Ads
