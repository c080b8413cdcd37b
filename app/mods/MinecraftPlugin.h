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
#include <string>

namespace platform {
class Engine;
}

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
    void AddModFromApp(const std::string& modName);
    void AddModFromNetwork(const std::string& url, const std::string& modName);

    const std::string& PersistPath() const { return persistPath; }
    const std::string& AddonsPath() const { return addonsPath; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::BridgeObject& Plugin() const;
    void CallAddModNative(const std::string& modName, const std::string& saveFileName);
    // False, with an error entry, when the packaged add-on could not be copied; an earlier copy then stays.
    bool MoveToPersistFolderInternal(const std::string& modName);
    bool MoveModToPersistFolder(const std::string& modName);
    void DownloadMod(const std::string& url, const std::string& modName, std::function<void(bool)> onComplete);
    platform::Job FileDownloader(std::string url, std::string modName, std::function<void(bool)> onComplete);
    void CheckDirectory();

    platform::BridgeObjectHandle minecraftPlugin;
    std::string persistPath;
    std::string addonsPath;
};
