// Peak resident memory of the app, headless, in a process of its own (the modshelf binary, so that nothing of the
// benchmark's own process counts): after every add-on's description page has been opened once and drawn, against
// the app drawn at its main menu. The kernel's high-water mark of each run (bench::PeakMiBOfApp)
// is read when it exits.

#include "app/mods/ModDescriptionsSO.h"
#include "bench/app/ShippedApp.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

size_t CatalogueSize()
{
    size_t size = 0;
    bench::ScriptFile script("bench catalogue\n");
    int status = bench::RunShippedApp(script, [&size](platform::ScriptRunner& runner, platform::Engine& engine) {
        runner.AddCommand("bench catalogue", [&size, &engine](const platform::ScriptCommand&) {
            if (auto* catalogue = engine.FindComponent<ModDescriptionsSO>())
                size = catalogue->Data().size();
        });
    });
    return status == 0 ? size : 0;
}

void BM_PeakMemoryEveryDescriptionPage(benchmark::State& state)
{
    size_t mods = CatalogueSize();
    if (mods == 0) {
        state.SkipWithError("the shipped catalogue could not be read");
        return;
    }
    // Each page is opened by the windows manager's own operation, the one a list entry's tap calls, so that
    // entries below the fold need no scrolling first; the list itself is shown and drawn before.
    std::string pages =
        std::string(bench::NoInterstitials) + bench::LaunchToMainMenu + "draw\n" + "tap MainMenu/ModsButton\ndraw\n";
    for (size_t id = 0; id < mods; ++id) {
        pages += "wm ShowModDescriptionScreen " + std::to_string(id) + "\nframes 2\ndraw\n" +
                 "tap ModDescription/CloseButton\nframes 1\n";
    }
    bench::ScriptFile everyPage(pages);
    bench::ScriptFile mainMenu(std::string(bench::LaunchToMainMenu) + "draw\n");
    double pagesPeak = 0, menuPeak = 0;
    for (auto _ : state) {
        pagesPeak = bench::PeakMiBOfApp(everyPage);
        menuPeak = bench::PeakMiBOfApp(mainMenu);
        if (pagesPeak < 0 || menuPeak < 0) {
            state.SkipWithError("a run of " MODSHELF_BENCH_APP " failed");
            break;
        }
    }
    state.counters["every_page_mib"] = pagesPeak;
    state.counters["main_menu_mib"] = menuPeak;
    state.counters["pages"] = static_cast<double>(mods);
}
BENCHMARK(BM_PeakMemoryEveryDescriptionPage)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
