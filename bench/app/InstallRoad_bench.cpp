// The road of a manual install, headless on the virtual clock, as a person taps it in the shipped app: from the
// tap on "Mods" in the main menu to the "File saved" message, through the description page, the watch-ad popup
// and its rewarded video, the 3 s wait and the install page. BM_InstallRoad times that stretch alone (the script's
// lines between two marks); BM_LaunchToMainMenu, the baseline, is the launch the road starts from, run whole.
// Each iteration is one run of the app through platform::RunHost in this process, so the libraries the app opens
// on first use stay open from the first iteration on. The UI thread's processor time over the road is counted
// beside its wall time: the rest is waiting, for the durable writes of the copy and the save above all.

#include "bench/app/ShippedApp.h"
#include "platform/automation/ScriptRunner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Mark {
    Clock::time_point wall;
    double cpu;
};

const char* const ManualInstallSave = R"(tap Install/InstallModManuallyButton
wait 0.2
frames 1
expect text Message/MessageText File saved
)";

void BM_LaunchToMainMenu(benchmark::State& state)
{
    bench::ScriptFile script(bench::LaunchToMainMenu);
    for (auto _ : state) {
        if (bench::RunShippedApp(script) != 0) {
            state.SkipWithError("the launch did not reach the main menu");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_LaunchToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InstallRoad(benchmark::State& state)
{
    bench::ScriptFile script(std::string(bench::LaunchToMainMenu) + "bench mark\n" + bench::MenuToInstallPage +
                             ManualInstallSave + "bench mark\n");
    std::vector<Mark> marks;
    auto addMark = [&marks](platform::ScriptRunner& runner, platform::Engine&) {
        runner.AddCommand("bench mark", [&marks](const platform::ScriptCommand&) {
            marks.push_back({Clock::now(), ThreadCpuSeconds()});
        });
    };
    double wholeRuns = 0, roadCpu = 0;
    for (auto _ : state) {
        marks.clear();
        auto start = Clock::now();
        int status = bench::RunShippedApp(script, addMark);
        wholeRuns += std::chrono::duration<double>(Clock::now() - start).count();
        if (status != 0 || marks.size() != 2) {
            state.SkipWithError("the road did not end with the \"File saved\" message");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(marks[1].wall - marks[0].wall).count());
        roadCpu += marks[1].cpu - marks[0].cpu;
    }
    state.counters["whole_run_ms"] = benchmark::Counter(wholeRuns * 1000, benchmark::Counter::kAvgIterations);
    state.counters["road_cpu_ms"] = benchmark::Counter(roadCpu * 1000, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_InstallRoad)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
