// What a job resume costs through the scheduler, against the floor set by resuming a bare coroutine, and what a
// frame costs while many jobs wait for seconds that are not yet due. Work is done in batches of jobs per iteration
// so that the benchmark loop itself does not dominate the per-job figure.

#include "platform/jobs/Scheduler.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace {

using platform::Job;
using platform::Scheduler;
namespace Wait = platform::Wait;

// The least a coroutine can be: it suspends on every step and is resumed by hand. It is the baseline that shows
// how much of a scheduler resume is bookkeeping rather than the coroutine switch itself.
class BareRoutine {
public:
    struct promise_type {
        BareRoutine get_return_object() { return BareRoutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    BareRoutine(BareRoutine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    BareRoutine& operator=(BareRoutine&&) = delete;
    ~BareRoutine()
    {
        if (handle)
            handle.destroy();
    }

    void Resume() const { handle.resume(); }

private:
    explicit BareRoutine(Handle h) : handle(h) {}
    Handle handle;
};

BareRoutine SuspendForever()
{
    for (;;)
        co_await std::suspend_always{};
}

Job WaitNextFrameForever()
{
    for (;;)
        co_await Wait::NextFrame();
}

Job WaitSeconds(double seconds) { co_await Wait::Seconds(seconds); }

void BM_BareCoroutineResume(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<BareRoutine> routines;
    routines.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        routines.push_back(SuspendForever());
        // Brings each to its first suspension, as Scheduler::Start does for a job.
        routines.back().Resume();
    }
    for (auto _ : state) {
        for (const BareRoutine& routine : routines)
            routine.Resume();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_BareCoroutineResume)->Arg(1000);

void BM_SchedulerResume(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    Scheduler scheduler;
    for (size_t i = 0; i < count; ++i)
        (void)scheduler.Start(WaitNextFrameForever());
    double now = 0;
    for (auto _ : state) {
        scheduler.BeginFrame();
        scheduler.RunFrameJobs(now);
        now += 1.0 / 60;
        benchmark::ClobberMemory();
    }
    if (scheduler.RunningCount() != count)
        state.SkipWithError("a job ended early");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_SchedulerResume)->Arg(1000);

// The scheduler's share of a frame (both job phases) while `range(0)` jobs wait for seconds that never come due.
void BM_SchedulerIdleFrame(benchmark::State& state)
{
    const auto waiting = static_cast<size_t>(state.range(0));
    Scheduler scheduler;
    for (size_t i = 0; i < waiting; ++i)
        (void)scheduler.Start(WaitSeconds(1e9));
    double now = 0;
    for (auto _ : state) {
        scheduler.BeginFrame();
        scheduler.RunFrameJobs(now);
        scheduler.RunEndOfFrameJobs();
        now += 1.0 / 60;
        benchmark::ClobberMemory();
    }
    if (scheduler.RunningCount() != waiting)
        state.SkipWithError("a waiting job ended early");
    state.counters["waiting_jobs"] = static_cast<double>(waiting);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SchedulerIdleFrame)->Arg(0)->Arg(10000);

} // namespace
