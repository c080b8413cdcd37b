// Opening a description page that was opened before, by taps in the shipped app and drawn: the page is closed
// and its list entry tapped again. Its pictures are in the sprite cache since the first opening, so reopening
// decodes none: the counters give the decodes of the first opening and those per reopening, read from the cache.

#include "bench/app/ShippedApp.h"
#include "platform/automation/ScriptCommand.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/render/SpriteCache.h"
#include "platform/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace platform;

namespace {

void BM_DescriptionReopen(benchmark::State& state)
{
    // No interstitial on the way back, however long the benchmark keeps the app running.
    const std::string script = std::string(bench::NoInterstitials) + bench::LaunchToMainMenu +
                               "tap MainMenu/ModsButton\n"
                               "draw\n"
                               "bench decodes\n"
                               "tap ModItem0/DescriptionButton\n"
                               "draw\n"
                               "bench decodes\n";
    const std::string reopen = "tap ModDescription/CloseButton\n"
                               "frames 1\n"
                               "tap ModItem0/DescriptionButton\n"
                               "draw\n";
    std::vector<unsigned> decodes;
    auto measure = [&](benchmark::State& s, ScriptRunner& runner, Engine& engine) {
        SpriteCache& sprites = *engine.Container().Resolve<SpriteCache>();
        unsigned before = sprites.DecodeCount();
        for (auto _ : s) {
            if (runner.RunText(reopen, "reopening") != 0) {
                s.SkipWithError("reopening the description page failed");
                break;
            }
        }
        s.counters["first_opening_decodes"] = static_cast<double>(decodes.at(1) - decodes.at(0));
        s.counters["reopen_decodes"] =
            benchmark::Counter(static_cast<double>(sprites.DecodeCount() - before), benchmark::Counter::kAvgIterations);
        s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations()));
    };
    auto countDecodes = [&decodes](ScriptRunner& runner, Engine& engine) {
        runner.AddCommand("bench decodes", [&decodes, &engine](const ScriptCommand&) {
            decodes.push_back(engine.Container().Resolve<SpriteCache>()->DecodeCount());
        });
    };
    bench::MeasureInShippedApp(state, script, measure, countDecodes);
}
BENCHMARK(BM_DescriptionReopen);

} // namespace
