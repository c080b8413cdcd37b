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
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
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

double PeakMiBOfApp(const ScriptFile& script, const std::vector<std::string>& options)
{
    // Through GNU time, whose own fork is the app's parent: a process spawned straight from this one inherits this
    // process's high-water mark at exec (the kernel keeps the larger of the two in ru_maxrss), so a benchmark that
    // ran before would show as the app's peak.
    ScriptFile report("");
    std::vector<std::string> args = {"/usr/bin/time",
                                     "-f",
                                     "%M",
                                     "-o",
                                     report.Path().string(),
                                     MODSHELF_BENCH_APP,
                                     "--headless",
                                     "--script",
                                     script.Path().string(),
                                     "--assets",
                                     MODSHELF_ASSETS_DIR};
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
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    double kib = -1;
    std::ifstream(report.Path()) >> kib;
    return kib < 0 ? -1 : kib / 1024;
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
