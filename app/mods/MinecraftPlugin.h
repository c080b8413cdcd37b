#pragma once

// The one place where the app touches add-on files and the add-on plugin. It keeps the private add-ons folder,
// copies a packaged add-on into it, and then opens the copy with the system (automatic install) or hands it to the
// plugin's save (manual install); it asks the plugin whether the game is installed and registers the callbacks
// through which the plugin reports saves. One exists per run, created on first use on an object of its own.
// UI thread; the plugin's reports arrive on the plugin's thread (see McPluginCallback).

#include "platform/bridge/BridgeObject.h"
#include "platform/jobs/Job.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

class McPluginCallback;

class MinecraftPlugin : public platform::Component {
public:
    // The single bridge of `engine`'s run, created on the first call (unless the run is shutting down).
    static MinecraftPlugin& Instance(platform::Engine& engine);

    platform::Event<float> OnDownloadProgress;
    platform::Event<bool> OnDownloadCompleted;

    void SetCallbacks(std::function<void()> onSuccess, std::function<void(const std::string&)> onError);
    bool CheckAppInstalled(const std::string& packageName);
    bool CheckMcpeInstalled();
    void OpenApp(const std::string& packageName);
    void AddModFromAppManually(const std::string& modName, const std::string& saveFileName);
    // Told, with the cause and on the UI thread, when the add-on could not be handed to the game: the copy failed or
    // nothing could open it. The cause is logged as well.
    using NotHandedOver = std::function<void(const std::string& cause)>;
    void AddModFromApp(const std::string& modName, NotHandedOver onNotHandedOver = {});
    void AddModFromNetwork(const std::string& url, const std::string& modName);

    const std::string& PersistPath() const { return persistPath; }
    const std::string& AddonsPath() const { return addonsPath; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::BridgeObject& Plugin() const;
    void CallAddModNative(const std::string& modName, const std::string& saveFileName);
    // The cause, also logged as an error, when the packaged add-on could not be copied; an earlier copy then stays.
    [[nodiscard]] std::optional<std::string> MoveToPersistFolderInternal(const std::string& modName);
    [[nodiscard]] std::optional<std::string> MoveModToPersistFolder(const std::string& modName);
    void DownloadMod(const std::string& url, const std::string& modName, std::function<void(bool)> onComplete);
    platform::Job FileDownloader(std::string url, std::string modName, std::function<void(bool)> onComplete);
    void CheckDirectory();

    platform::BridgeObjectHandle minecraftPlugin;
    std::shared_ptr<McPluginCallback> saveReports;
    std::string persistPath;
    std::string addonsPath;
};
