#include "platform/host/Host.h"

#include "platform/automation/AdCommands.h"
#include "platform/automation/PluginCommands.h"
#include "platform/automation/ReviewCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/StorageCommands.h"
#include "platform/automation/TextCommands.h"
#include "platform/automation/UiCommands.h"
#include "platform/bridge/AddonPlugin.h"
#include "platform/files/LeftoverTemporaries.h"
#include "platform/host/CommandLine.h"
#include "platform/host/DataFolderLock.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/PlatformComponents.h"
#include "platform/host/PlatformServices.h"
#include "platform/host/RunFolders.h"
#include "platform/host/WindowLoop.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/log/MemoryLogSink.h"
#include "platform/log/StdoutLogSink.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Injection.h"
#include "platform/scene/SceneLoader.h"
#include "platform/task/QuitRequest.h"
#include "platform/ui/Screen.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

namespace platform {

namespace {

std::filesystem::path DefaultAssets()
{
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : exe.parent_path() / "assets";
}

// Keeps the sinks installed for exactly as long as the run.
class SinkScope {
public:
    explicit SinkScope(std::shared_ptr<LogSink> s) : sink(std::move(s)) { Log::AddSink(sink); }
    ~SinkScope() { Log::RemoveSink(sink); }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;

private:
    std::shared_ptr<LogSink> sink;
};

} // namespace

int RunHost(int argc, char** argv, const AppDescription& app)
{
    CommandLine options;
    if (Status parsed = CommandLine::Parse({argv + 1, argv + argc}, options); !parsed) {
        std::cerr << "modshelf: " << parsed.GetError().Message() << "\n" << CommandLine::Usage() << "\n";
        return 2;
    }
    // Headless runs print the log and keep it for `expect log`; a window prints it, as the desktop's console log.
    SinkScope printed(std::make_shared<StdoutLogSink>());
    auto memory = std::make_shared<MemoryLogSink>();
    std::optional<SinkScope> kept;
    if (options.headless)
        kept.emplace(memory);

    std::filesystem::path assets = options.assets.empty() ? DefaultAssets() : std::filesystem::path(options.assets);
    DeviceProfile device;
    // Without --device the shipped profile is used, and the defaults when the assets have none.
    std::string deviceFile = options.device.empty() ? (assets / "device/desktop.json").string() : options.device;
    // Anything at the path, a dangling link or a folder too, is the profile, to be refused if it is no file.
    std::error_code unseen;
    bool useDevice =
        !options.device.empty() || std::filesystem::exists(std::filesystem::symlink_status(deviceFile, unseen));
    if (Status loaded = useDevice ? DeviceProfile::Load(deviceFile, device) : Status(); !loaded) {
        std::cerr << "modshelf: " << loaded.GetError().Message() << "\n";
        return 2;
    }
    Screen::Set(device.screenWidth, device.screenHeight, device.safeArea);
    // Ours instead of SDL's, which would end a headless run at once: a signal stops the run between frames.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallQuitSignalHandlers();

    auto registry = std::make_shared<ComponentRegistry>();
    RegisterPlatformComponents(*registry);
    app.registerComponents(*registry);

    std::optional<RunFolders> folders;
    try {
        folders.emplace(options, assets, device);
    } catch (const RunFolders::Unusable& unusable) {
        std::cerr << "modshelf: " << unusable.what() << "\n";
        return 2;
    }
    // Held for the whole run, before anything reads or writes the folder.
    std::string lockProblem;
    bool inUse = false;
    std::unique_ptr<DataFolderLock> lock = DataFolderLock::Take(folders->data, lockProblem, inUse);
    if (!lock) {
        if (inUse && !options.headless && DataFolderLock::AskToShow(folders->data)) {
            std::cout << "modshelf: Modshelf is already running on the data folder " << folders->data.string()
                      << "; its window is brought to the front.\n";
            return 0;
        }
        std::cerr << "modshelf: " << lockProblem << "\n";
        return 2;
    }
    // Before anything writes: the temporary files of earlier runs' interrupted writes. The data folder is this
    // run's alone now; the others may be shared with runs on other data folders.
    RemoveLeftoverTemporaries(folders->data, true, TemporariesOwner::ThisRun);
    RemoveLeftoverTemporaries(folders->prefs.parent_path().empty() ? "." : folders->prefs.parent_path(), false,
                              TemporariesOwner::Shared);
    RemoveLeftoverTemporaries(folders->publicFolder, false, TemporariesOwner::Shared);
    Engine engine;
    PlatformServices services = CreatePlatformServices(engine, options, device, *folders);

    SceneLoader loader(engine, registry, assets);
    std::vector<std::unique_ptr<GameObject>> roots;
    if (Status loaded = loader.LoadScene(app.scene, roots); !loaded) {
        std::cerr << "modshelf: " << loaded.GetError().Message() << "\n";
        return 2;
    }
    try {
        engine.StartScene(std::move(roots));
    } catch (const UnmetInjection& unmet) {
        std::cerr << "modshelf: " << unmet.what() << "\n";
        return 2;
    }

    int status = 0;
    if (!options.headless) {
        status = RunWindowLoop(engine, services, *lock);
    } else {
        ScriptRunner runner(engine, memory, std::cout, std::cerr);
        UiParts parts{engine, services.ui, services.events, services.renderer};
        AddUiCommands(runner, parts);
        AddTextCommands(runner, services.events, services.clipboard);
        AddPluginCommands(runner, services.plugin);
        AddAdCommands(runner, services.ads);
        AddAppStateCommands(runner, services.ads);
        AddReviewCommands(runner, services.review);
        AddStorageCommands(runner, services.prefs, services.opener,
                           {folders->publicFolder, folders->data, folders->assets});
        if (!folders->screenshots.empty())
            SaveScreenshotsOfChanges(runner, parts, folders->screenshots.string());
        if (app.registerScriptCommands)
            app.registerScriptCommands(runner, engine);
        status = runner.Run(options.script);
    }
    if (int signal = QuitSignal())
        Log::Info("Ending on signal " + std::to_string(signal) + ": the work under way is finished first.");
    // An add-on being checked or copied is finished rather than cut off, within a bound, and what it hands on (a
    // copy for the plugin's save) is run; then saves asked for just before the end still reach the public folder,
    // within a bound too, and their reports are taken in, so that the install record has them.
    services.worker.Finish(std::chrono::seconds(10));
    engine.RunDispatched();
    services.plugin.FinishSaves(std::chrono::seconds(5));
    engine.RunDispatched();
    // An orderly end keeps what was written without a flush (the sound level, the last downloaded mod).
    services.prefs.Flush();
    return status;
}

} // namespace platform
