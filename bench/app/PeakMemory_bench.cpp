// Peak resident memory of the app, headless, in a process of its own (the modshelf binary, so that nothing of the
// benchmark's own process counts): after every add-on's description page has been opened once and drawn, against
// the app drawn at its main menu. The kernel's high-water mark of each run (VmHWM, which wait4 returns as
// ru_maxrss) is read when it exits.

#include "app/mods/ModDescriptionsSO.h"
#include "bench/app/ShippedApp.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The run's peak resident memory in MiB, or a negative number when it could not start or its script failed.
double PeakMiB(const bench::ScriptFile& script)
{
    std::vector<std::string> args = {MODSHELF_BENCH_APP,     "--headless", "--script",
                                     script.Path().string(), "--assets",   MODSHELF_ASSETS_DIR};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> env;
    for (std::string& variable : variables)
        env.push_back(variable.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024; // KiB on Linux
}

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
        pagesPeak = PeakMiB(everyPage);
        menuPeak = PeakMiB(mainMenu);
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
