#pragma once

// The desktop form of the platform-side add-on plugin com.mcpe.mcplugin.PluginMinecraft, registered in the bridge
// with the static methods the app calls: Init(activity), SetCallbacks(proxy of com.mcpe.mcplugin.McPluginCallback),
// ApplyMod(source path, save name[, provider authority]), IsMcpeInstalled(), IsAppInstalled(package) and
// OpenAppByName(package). What it answers comes from the device profile, and scripts may change it between frames.
//
// ApplyMod returns at once; the save runs on the plugin's own worker thread, which then calls exactly one of the
// proxy's onSuccess or onError(message) for that call, on the worker thread, unless the report is held (see
// PluginSave::Hold); whatever fails in the save, an exception included, is an onError. A report that comes before
// SetCallbacks named a proxy is kept and delivered, in order, once one is named. Saves run one at a time in the
// order they were asked for. The file is streamed under the save name into the public folder, in bounded memory,
// replacing a file of that name atomically.
//
// Any thread may call the bridge methods; the script controls below are for the UI thread between frames.
// NOTE: the plugin's state keeps its own lock, as an SDK's would: its worker reads the callbacks and the held reports.

#include "platform/bridge/BridgeValue.h"
#include "platform/bridge/PluginProfile.h"
#include "platform/jobs/SerialWorker.h"
#include "platform/util/RecentRecords.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class PlatformBridge;

class AddonPlugin {
public:
    static constexpr const char* ClassName = "com.mcpe.mcplugin.PluginMinecraft";
    static constexpr const char* CallbackInterface = "com.mcpe.mcplugin.McPluginCallback";
    // The game's package: IsAppInstalled answers for it as IsMcpeInstalled does.
    static constexpr const char* GamePackage = "com.mojang.minecraftpe";

    // Headless runs pass SerialWorker::Start::WhenWaitedFor, so saves run only inside WaitForIdle.
    AddonPlugin(PluginProfile profile, std::filesystem::path publicFolder, SerialWorker::Start start);
    AddonPlugin(const AddonPlugin&) = delete;
    AddonPlugin& operator=(const AddonPlugin&) = delete;

    // Registers the class and its callback interface. The bridge's methods call this plugin, so the plugin must
    // outlive every call made through them.
    void Register(PlatformBridge& bridge);

    // The command line's folder if given, else the profile's, else $XDG_DOWNLOAD_DIR, else ~/Downloads.
    static std::filesystem::path ChoosePublicFolder(const std::string& commandLine, const PluginProfile& profile);
    // The same, with the environment's values given (null or empty when unset).
    static std::filesystem::path ChoosePublicFolder(const std::string& commandLine, const PluginProfile& profile,
                                                    const char* xdgDownloadDir, const char* home);
    const std::filesystem::path& PublicFolder() const { return publicFolder; }

    // Script controls. A save follows the outcome in force when ApplyMod was called. An empty error text keeps the
    // one in force.
    void SetGameInstalled(bool installed);
    void SetSaveOutcome(PluginSave save, std::string errorText = {});
    // Hands every held report to the worker, which delivers each exactly once, in the order of their saves.
    // Returns how many there were.
    size_t DeliverHeldReports();
    // Blocks until every save asked for so far, and every report handed over, has been delivered (or held).
    // The host calls it before each frame.
    void WaitForIdle() { worker.WaitForIdle(); }
    // At exit: lets the saves asked for so far finish, for at most `limit`, and logs an error naming how many could
    // not. Returns that number.
    size_t FinishSaves(std::chrono::milliseconds limit);

    static constexpr size_t OpenedAppsHistory = 64;
    // For tests: how often Init ran, the latest packages OpenAppByName was asked to start, the worker's thread.
    size_t InitCount() const;
    std::vector<std::string> OpenedApps() const;
    std::thread::id WorkerThreadId() const { return worker.ThreadId(); }

private:
    struct Report {
        bool succeeded = false;
        std::string message;
    };

    void ExpectInitialised() const;
    void ApplyMod(const std::string& source, const std::string& saveName);
    // Worker thread. Save never throws: whatever goes wrong in SaveFile, returned or thrown, is a failed report.
    Report Save(const std::string& source, const std::string& saveName, PluginSave outcome,
                const std::string& errorText) const;
    Report SaveFile(const std::string& source, const std::string& saveName, PluginSave outcome,
                    const std::string& errorText) const;
    void Deliver(const Report& report);
    void DeliverUnclaimed();
    static void Invoke(const BridgeProxyHandle& proxy, const Report& report);

    const std::filesystem::path publicFolder;
    mutable std::mutex mutex;
    PluginProfile profile;
    BridgeObjectHandle activity;
    BridgeProxyHandle callbacks;
    size_t initCount = 0;
    std::vector<Report> held;
    // Reports that came while no proxy was named, oldest first.
    std::vector<Report> unclaimed;
    RecentRecords<std::string> openedApps{OpenedAppsHistory};
    // Last, so that it is gone, its thread joined, before the state its tasks use.
    SerialWorker worker;
};

} // namespace platform
