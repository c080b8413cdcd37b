#pragma once

// An engine with the platform services the app's core and add-on bridge use, set up as a headless run sets them up:
// temp folders for the packaged assets (with addons/x.mcaddon and the click sound), private storage and the public
// folder; the bridge with the desktop add-on plugin, whose saves run only while someone waits for them; a recording
// content opener; an HTTP client whose requests are taken in at the frame boundary; the preferences store;
// localization with two locales; audio on SDL's dummy driver; the background worker. Each frame first waits for the
// background worker, the plugin's and the HTTP client's workers, as the host does, so what they deliver lands at a frame boundary and tests stay deterministic.
// Tests that stand in their own platform-side plugin class ask for a run without the desktop plugin.

#include "platform/base/Time.h"
#include "platform/bridge/AddonPlugin.h"
#include "platform/bridge/PlatformBridge.h"
#include "platform/files/AssetFiles.h"
#include "platform/files/PrivateStorage.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/localization/Localization.h"
#include "platform/net/HttpClient.h"
#include "platform/opener/ContentOpener.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "tests/platform/support/DummyAudio.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace apptest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `root` with its content; empty when `root` does not exist.
inline std::map<std::string, std::string> FilesUnder(const fs::path& root)
{
    std::map<std::string, std::string> found;
    std::error_code error;
    if (!fs::exists(root, error))
        return found;
    for (auto& entry : fs::recursive_directory_iterator(root))
        found[fs::relative(entry.path(), root).string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<dir>";
    return found;
}

// Bytes a copy that stops at a zero, or treats the file as text, would change.
// A sound add-on (a shipped pack) whose bytes differ with `seed`: the archive's comment, at its very end, carries it.
inline std::string AddonBytes(char seed)
{
    std::string bytes = ReadFile(fs::path(MODSHELF_ASSETS_DIR) / "addons/01_Dragons.mcaddon");
    std::string comment(64, seed);
    bytes[bytes.size() - 2] = static_cast<char>(comment.size());
    bytes[bytes.size() - 1] = 0;
    return bytes + comment;
}

struct RunOptions {
    // False: no desktop plugin is registered, so the test can register its own class under the plugin's name.
    bool addonPlugin = true;
    // What the activity's "getPackageName" answers.
    std::string packageName = "org.example.shelf";
};

class HeadlessRun {
public:
    static constexpr double Frame = 1.0 / 60;
    static constexpr const char* PackagedAddon = "x.mcaddon";

    explicit HeadlessRun(RunOptions options = {})
        : bridge(engine.AddService(std::make_unique<platform::PlatformBridge>(options.packageName)))
    {
        Package(PackagedAddon, AddonBytes('x'));
        fs::create_directories(AssetsRoot() / "sounds");
        fs::copy_file(fs::path(MODSHELF_ASSETS_DIR) / "sounds/click.wav", AssetsRoot() / "sounds/click.wav");
        dir.Write("assets/localization/locales.json",
                  R"([{"code": "en", "name": "English"}, {"code": "de", "name": "Deutsch"}])");
        localization.Load(AssetsRoot());
        localization.ChooseStartLocale("");
        if (options.addonPlugin) {
            plugin = &engine.AddService(std::make_unique<platform::AddonPlugin>(
                platform::PluginProfile{}, PublicRoot(), platform::SerialWorker::Start::WhenWaitedFor));
            plugin->Register(bridge);
        }
        waiting = engine.AddFrameStage(platform::FrameStage::Input, [this] {
            worker.WaitForIdle();
            if (plugin)
                plugin->WaitForIdle();
            http.WaitForIdle();
        });
    }

    fs::path AssetsRoot() const { return dir.Path() / "assets"; }
    fs::path PublicRoot() const { return dir.Path() / "public"; }
    fs::path PrefsFile() const { return dir.Path() / "config/prefs.json"; }
    // The private storage root as the storage reports it (given with a trailing separator, as a platform may).
    fs::path PrivateRoot() const { return storage.Root(); }
    fs::path PrivateAddon(const std::string& name) const { return dir.Path() / "data/addons" / name; }

    void Package(const std::string& name, const std::string& bytes) const { dir.Write("assets/addons/" + name, bytes); }
    std::string Packaged(const std::string& name) const { return ReadFile(AssetsRoot() / "addons" / name); }

    void RunFrame() { engine.RunFrame(Frame); }
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }
    // Frames until the virtual clock reaches `seconds` since the first frame.
    void RunUntil(double seconds)
    {
        while (platform::Time::TimeSinceStart() < seconds)
            RunFrame();
    }

    // First, so that the folders outlive the engine and the workers it joins.
    TempDir dir;
    platform::Engine engine;
    platform::PreferencesStore& prefs =
        engine.AddService(std::make_unique<platform::PreferencesStore>(dir.Path() / "config/prefs.json"));
    platform::AssetFiles& assets = engine.AddService(std::make_unique<platform::AssetFiles>(dir.Path() / "assets"));
    platform::PrivateStorage& storage =
        engine.AddService(std::make_unique<platform::PrivateStorage>(dir.Path() / "data" / ""));
    // Retries as the app makes them, without its waits between them.
    platform::HttpClient& http = engine.AddService(std::make_unique<platform::HttpClient>(
        platform::HttpClient::Delivery::AtWaitForIdle,
        platform::HttpSettings{.firstRetryDelay = std::chrono::milliseconds(1)}));
    platform::BackgroundWorker& worker =
        engine.AddService(std::make_unique<platform::BackgroundWorker>(platform::SerialWorker::Start::WhenWaitedFor));
    platform::ContentOpener& opener =
        engine.AddService(std::make_unique<platform::ContentOpener>(platform::ContentOpener::Mode::Record));
    platform::Localization& localization = engine.AddService(std::make_unique<platform::Localization>());
    platform::AudioSystem& audio = platform::testing::AddDummyAudio(engine, dir.Path() / "assets");
    platform::PlatformBridge& bridge;
    // Null in a run without the desktop plugin.
    platform::AddonPlugin* plugin = nullptr;
    platform::FrameStageHandle waiting;
};

} // namespace apptest
