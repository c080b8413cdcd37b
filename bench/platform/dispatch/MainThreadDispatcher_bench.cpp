// What one action costs from Enqueue on a worker thread to its run on the UI thread, with four workers posting
// while the UI thread drains, and the same post and drain on one thread with no contention as the reference.
// Each round, every worker posts a batch and the UI thread runs RunPending until it has run all of them, so the
// cost of waking the workers is shared by the whole batch.

#include "platform/dispatch/MainThreadDispatcher.h"
#include "platform/jobs/Scheduler.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using platform::MainThreadDispatcher;
using platform::Scheduler;

// Worker threads that each post `perRound` actions whenever a round starts. The actions bump a counter that only
// the UI thread touches, since only it runs them: the workers copy its address and never read it.
class Posters {
public:
    Posters(MainThreadDispatcher& dispatcher, int threads, int perRound, std::uint64_t& ran)
    {
        for (int t = 0; t < threads; ++t)
            workers.emplace_back(
                [this, &dispatcher, perRound, counter = &ran] { Post(dispatcher, perRound, counter); });
    }
    ~Posters()
    {
        stopping.store(true);
        round.fetch_add(1);
        round.notify_all();
        for (auto& worker : workers)
            worker.join();
    }
    Posters(const Posters&) = delete;
    Posters& operator=(const Posters&) = delete;

    void StartRound()
    {
        round.fetch_add(1);
        round.notify_all();
    }

private:
    void Post(MainThreadDispatcher& dispatcher, int perRound, std::uint64_t* counter)
    {
        std::uint64_t seen = 0;
        for (;;) {
            round.wait(seen);
            // The UI thread starts a round only once it has run every action of the last one, so none is skipped.
            seen = round.load();
            if (stopping.load())
                return;
            for (int i = 0; i < perRound; ++i)
                dispatcher.Enqueue([counter] { ++*counter; });
        }
    }

    std::atomic<std::uint64_t> round{0};
    std::atomic<bool> stopping{false};
    std::vector<std::thread> workers;
};

void BM_DispatcherPostAndDrainFourThreads(benchmark::State& state)
{
    constexpr int Threads = 4;
    const auto perThread = static_cast<int>(state.range(0));
    Scheduler scheduler;
    MainThreadDispatcher dispatcher;
    std::uint64_t ran = 0;
    std::uint64_t posted = 0;
    std::uint64_t drains = 0;
    {
        Posters posters(dispatcher, Threads, perThread, ran);
        for (auto _ : state) {
            posted += static_cast<std::uint64_t>(Threads * perThread);
            posters.StartRound();
            while (ran < posted) {
                dispatcher.RunPending(scheduler);
                ++drains;
            }
        }
    }
    // Nothing may be left behind once the workers are gone.
    dispatcher.RunPending(scheduler);
    if (ran != posted)
        state.SkipWithError("an action was lost or run twice");
    state.counters["drains_per_round"] =
        state.iterations() ? static_cast<double>(drains) / static_cast<double>(state.iterations()) : 0;
    state.SetItemsProcessed(static_cast<std::int64_t>(posted));
}
BENCHMARK(BM_DispatcherPostAndDrainFourThreads)->Arg(1000)->UseRealTime();

void BM_DispatcherPostAndDrainOneThread(benchmark::State& state)
{
    const auto batch = static_cast<int>(state.range(0));
    Scheduler scheduler;
    MainThreadDispatcher dispatcher;
    std::uint64_t ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            dispatcher.Enqueue([counter = &ran] { ++*counter; });
        dispatcher.RunPending(scheduler);
    }
    if (ran != static_cast<std::uint64_t>(batch) * state.iterations())
        state.SkipWithError("an action was lost or run twice");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
}
BENCHMARK(BM_DispatcherPostAndDrainOneThread)->Arg(4000);

} // namespace
