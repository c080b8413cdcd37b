#include "bench/app/ShippedApp.h"

#include "app/automation/AdsCommands.h"
#include "app/automation/WindowsManagerCommands.h"
#include "app/core/AppComponents.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/host/Host.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/UiSystem.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

const char* const LaunchToMainMenu = R"(frames 1
wait 1
frames 1
wait 5.1
tap Consent/RejectAllButton
expect active MainMenu
)";

const char* const MenuToInstallPage = R"(tap MainMenu/ModsButton
tap ModItem0/DescriptionButton
tap ModDescription/InstallButton
tap WatchAds/YesButton
frames 2
ad reward
ad close
wait 3.1
expect stack MainMenu,Mods,ModDescription,Install
)";

const char* const NoInterstitials = R"(ads admob.interstitial nofill
ads unity.video nofill
)";

namespace {

// Points standard output at /dev/null for as long as it lives.
class QuietStdout {
public:
    QuietStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0)
            throw std::runtime_error("cannot send standard output to /dev/null");
        close(null);
    }
    ~QuietStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved = -1;
};

bool EndsWithPath(const platform::GameObject& object, const std::string& path)
{
    std::string full = object.Path();
    if (!full.ends_with(path))
        return false;
    return full.size() == path.size() || full[full.size() - path.size() - 1] == '/';
}

} // namespace

ScriptFile::ScriptFile(const std::string& text)
{
    std::string name = (std::filesystem::temp_directory_path() / "modshelf-bench-XXXXXX").string();
    int fd = mkstemp(name.data());
    if (fd < 0)
        throw std::runtime_error("cannot make a temporary script file");
    close(fd);
    path = name;
    std::ofstream(path) << text;
}

ScriptFile::~ScriptFile()
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

int RunShippedApp(const ScriptFile& script, const ExtraCommands& extra, const AppOptions& options)
{
    platform::AppDescription app;
    app.scene = "scenes/main.scene.json";
    app.registerComponents = RegisterAppComponents;
    app.registerScriptCommands = [&extra](platform::ScriptRunner& runner, platform::Engine& engine) {
        AddWindowsManagerCommands(runner, engine);
        AddAdsCommands(runner, engine);
        if (extra)
            extra(runner, engine);
    };
    std::vector<std::string> args = {"modshelf", "--headless",           "--script", script.Path().string(),
                                     "--assets", options.assets.string()};
    if (options.liveWorkers)
        args.push_back("--live-workers");
    if (!options.dataDir.empty())
        args.insert(args.end(), {"--data-dir", options.dataDir.string()});
    if (!options.device.empty())
        args.insert(args.end(), {"--device", options.device.string()});
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    QuietStdout quiet;
    return platform::RunHost(static_cast<int>(args.size()), argv.data(), app);
}

void MeasureInShippedApp(benchmark::State& state, const std::string& script, const Measure& measure,
                         const ExtraCommands& extra, const AppOptions& options)
{
    ScriptFile file(script + "bench measure\n");
    bool measured = false;
    int status = RunShippedApp(
        file,
        [&](platform::ScriptRunner& runner, platform::Engine& engine) {
            if (extra)
                extra(runner, engine);
            runner.AddCommand("bench measure", [&](const platform::ScriptCommand&) {
                measured = true;
                measure(state, runner, engine);
            });
        },
        options);
    if (status != 0 || !measured)
        state.SkipWithError(("the app's script stopped with status " + std::to_string(status)).c_str());
}

namespace {

// The modshelf binary of this build, headless through `script` with `options` after the usual ones, started behind
// `prefix` (a program that runs the rest, or nothing) with its standard output on `out`, or /dev/null when negative.
// 0 when it could not start.
pid_t SpawnApp(const ScriptFile& script, const std::vector<std::string>& options, std::vector<std::string> prefix,
               int out)
{
    std::vector<std::string> args = std::move(prefix);
    args.insert(args.end(), {MODSHELF_BENCH_APP, "--headless", "--script", script.Path().string(), "--assets",
                             MODSHELF_ASSETS_DIR});
    args.insert(args.end(), options.begin(), options.end());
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
    if (out < 0)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

bool EndedWell(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

double PeakMiBOfApp(const ScriptFile& script, const std::vector<std::string>& options)
{
    // Through GNU time, whose own fork is the app's parent: a process spawned straight from this one inherits this
    // process's high-water mark at exec (the kernel keeps the larger of the two in ru_maxrss), so a benchmark that
    // ran before would show as the app's peak.
    ScriptFile report("");
    pid_t pid = SpawnApp(script, options, {"/usr/bin/time", "-f", "%M", "-o", report.Path().string()}, -1);
    if (!pid || !EndedWell(pid))
        return -1;
    double kib = -1;
    std::ifstream(report.Path()) >> kib;
    return kib < 0 ? -1 : kib / 1024;
}

double MsToLineOfApp(const ScriptFile& script, const std::string& line, const std::vector<std::string>& options)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = SpawnApp(script, options, {}, pipeEnds[1]);
    ::close(pipeEnds[1]);
    double ms = -1;
    std::string pending;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        pending.append(buffer, static_cast<size_t>(got));
        if (ms < 0 && (pending.starts_with(line) || pending.find("\n" + line) != std::string::npos))
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        // Only a line's start can be cut between two reads.
        if (size_t last = pending.rfind('\n'); last != std::string::npos)
            pending.erase(0, last);
    }
    ::close(pipeEnds[0]);
    if (!pid || !EndedWell(pid))
        return -1;
    return ms;
}

bool DrawnFrame(platform::Engine& engine)
{
    constexpr double FrameSeconds = 1.0 / 60;
    engine.RunFrame(FrameSeconds);
    return engine.Container().Resolve<platform::UiSystem>()->Render(
        *engine.Container().Resolve<platform::SurfaceRenderer>());
}

platform::GameObject* FindActive(platform::Engine& engine, const std::string& path)
{
    auto* ui = engine.Container().Resolve<platform::UiSystem>();
    if (!ui)
        return nullptr;
    ui->Layout();
    for (platform::GameObject* object : ui->ObjectsInDrawOrder()) {
        if (EndsWithPath(*object, path))
            return object;
    }
    return nullptr;
}

} // namespace bench
