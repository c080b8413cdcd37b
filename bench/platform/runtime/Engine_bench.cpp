// What a whole frame of an empty scene costs while many jobs wait for seconds that are not yet due: the waiting
// jobs sit in the timer queue, so the frame should cost about the same with none of them.

#include "platform/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using platform::Engine;
using platform::Job;
namespace Wait = platform::Wait;

Job WaitSeconds(double seconds) { co_await Wait::Seconds(seconds); }

void BM_EngineIdleFrame(benchmark::State& state)
{
    const auto waiting = static_cast<size_t>(state.range(0));
    Engine engine;
    for (size_t i = 0; i < waiting; ++i)
        (void)engine.Jobs().Start(WaitSeconds(1e9));
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60);
        benchmark::ClobberMemory();
    }
    if (engine.Jobs().RunningCount() != waiting)
        state.SkipWithError("a waiting job ended early");
    state.counters["waiting_jobs"] = static_cast<double>(waiting);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_EngineIdleFrame)->Arg(0)->Arg(10000);

} // namespace
