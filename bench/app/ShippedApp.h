#pragma once

// The app as app/main.cpp starts it, run headless in this process through platform::RunHost on the shipped assets
// (540x960, the shipped device profile) with a script, and with script commands of a benchmark's own that reach
// the running engine. While it runs, what the headless run prints goes to /dev/null, so that the benchmark's report
// on standard output stays whole; the line that says why a script stopped still reaches standard error.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Engine;
class GameObject;
class ScriptRunner;
} // namespace platform

namespace bench {

using ExtraCommands = std::function<void(platform::ScriptRunner&, platform::Engine&)>;

// A first launch up to the main menu, as the scenarios wait for it: the loading screen gone and the consent page
// answered with "Reject all" (no ad shows before that choice).
extern const char* const LaunchToMainMenu;
// From the main menu to the first mod's install page by taps, through its rewarded video and the wait.
extern const char* const MenuToInstallPage;
// Neither network fills an interstitial, so that a page closes at once however long a run goes on: closing pages
// shows one every 15 s otherwise.
extern const char* const NoInterstitials;

// A script written to a temporary file, removed with it.
class ScriptFile {
public:
    explicit ScriptFile(const std::string& text);
    ~ScriptFile();
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// How the app is started: on the shipped assets or another folder of them; with its workers taken in before each
// frame (the scenarios' determinism) or running at once, as in a window; on a data folder and a device profile of
// the benchmark's (empty: a temporary folder of the run's own, the shipped profile).
struct AppOptions {
    std::filesystem::path assets = MODSHELF_ASSETS_DIR;
    bool liveWorkers = false;
    std::filesystem::path dataDir;
    std::filesystem::path device;
};

// The run's exit status: 0 when every line of the script held.
int RunShippedApp(const ScriptFile& script, const ExtraCommands& extra = {}, const AppOptions& options = {});

// Runs the app through `script`, then the command "bench measure", which calls `measure` with the running app:
// the benchmark's loop runs there. A script that fails, or never reaches the command, fails the benchmark.
using Measure = std::function<void(benchmark::State&, platform::ScriptRunner&, platform::Engine&)>;
void MeasureInShippedApp(benchmark::State& state, const std::string& script, const Measure& measure,
                         const ExtraCommands& extra = {}, const AppOptions& options = {});

// The peak resident memory in MiB of the modshelf binary of this build run headless through `script` in a process
// of its own (the kernel's high-water mark, as GNU time reports it), with `options` after the usual ones;
// negative when it could not start or its script failed.
double PeakMiBOfApp(const ScriptFile& script, const std::vector<std::string>& options = {});
// The milliseconds from starting that binary likewise to its standard output's first line that starts with `line`;
// negative when it could not start, never printed the line, or its script failed.
double MsToLineOfApp(const ScriptFile& script, const std::string& line, const std::vector<std::string>& options = {});

// One frame as the window loop runs it, without presenting: the frame's stages (layout among them), then drawing.
// True when the frame drew.
bool DrawnFrame(platform::Engine& engine);

// The first active UI object whose path ends with `path` ("Mods/List"), or null.
platform::GameObject* FindActive(platform::Engine& engine, const std::string& path);

} // namespace bench
