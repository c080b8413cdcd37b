#pragma once

// The one place where the app touches add-on files and the add-on plugin. It keeps the private add-ons folder,
// copies a packaged add-on into it, and then opens the copy with the system (automatic install) or hands it to the
// plugin's save (manual install); it asks the plugin whether the game is installed and registers the callbacks
// through which the plugin reports saves. One exists per run, on the core object, and the scene's installer binds it
// in the container like the other single services. UI thread; the plugin's reports arrive on the plugin's thread
// (see McPluginCallback).

#include "app/mods/AddonPreparation.h"
#include "app/mods/InstallProgress.h"
#include "app/mods/InstalledAddons.h"
#include "platform/base/Event.h"
#include "platform/bridge/BridgeObject.h"
#include "platform/jobs/Job.h"
#include "platform/runtime/Component.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class AddonPlugin;
class AssetFiles;
class BackgroundWorker;
class ContentOpener;
class HttpClient;
class PlatformBridge;
class PreferencesStore;
class PrivateStorage;
} // namespace platform

class McPluginCallback;

class MinecraftPlugin : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    platform::Event<float> OnDownloadProgress;
    platform::Event<bool> OnDownloadCompleted;

    void SetCallbacks(std::function<void()> onSuccess, std::function<void(const std::string&)> onError);
    bool CheckAppInstalled(const std::string& packageName);
    bool CheckMcpeInstalled();
    void OpenApp(const std::string& packageName);
    // Why an add-on did not reach the game or public storage: the check found it damaged, it could not be copied
    // into private storage, or nothing opened the copy.
    struct Refusal {
        enum class Kind { Damaged, NotCopied, NotOpened };
        std::string cause;
        Kind kind = Kind::NotCopied;
    };
    // An install checks, hashes and copies the packaged file on the background worker, then goes on on the UI
    // thread; while it does, Preparing() tells how far it has come.
    //
    // Told, on the UI thread, when the packaged file is damaged: nothing is copied or saved. Without it a damaged
    // file ends like any other failed copy, through the save reports.
    using Damaged = std::function<void(const std::string& problem)>;
    void AddModFromAppManually(const std::string& modName, const std::string& saveFileName, Damaged onDamaged = {});
    // Told, on the UI thread, once the copy has been handed to the system's open-with: the packs the add-on needs
    // that neither it nor the game holds, and whether the install could be recorded.
    struct HandOverReport {
        std::vector<std::string> alsoNeeds;
        bool recorded = true;
    };
    using HandedOver = std::function<void(const HandOverReport& report)>;
    // Told, with the cause and on the UI thread, when the add-on could not be handed to the game: it is damaged, the
    // copy failed, or nothing could open it (then after HandedOver). The cause is logged as well.
    using NotHandedOver = std::function<void(const Refusal& refusal)>;
    void AddModFromApp(const std::string& modName, HandedOver onHandedOver = {}, NotHandedOver onNotHandedOver = {});
    // The progress of the install being prepared, or null when none is.
    const InstallProgress* Preparing() const { return preparing.get(); }
    // Whether the packaged add-on, as it is now, was installed from this app (recorded across runs).
    bool IsInstalled(const std::string& modName) { return InstalledWay(modName).has_value(); }
    // How the packaged add-on, as it is now, was last installed from this app; none when it was not.
    std::optional<InstalledAddons::Way> InstalledWay(const std::string& modName);
    // The record of the add-on's last install from this app, whatever its file is now.
    std::optional<InstalledAddons::Entry> InstalledEntry(const std::string& modName)
    {
        return Installed().Find(modName);
    }
    // Opens the add-on's copy in private storage, the one its last install saved or handed over, with the system's
    // open-with, as an automatic install does, without recording anything. A copy that is gone (or a name that is
    // no plain file name) is refused with a Missing error and nothing is opened; a failure of the opener is told
    // later, on the UI thread, through `onFailed`.
    platform::Status OpenSavedCopy(const std::string& modName, std::function<void(const std::string&)> onFailed);
    // From now on the add-on `modName` is installed from `file` (a download checked against `sha256`) instead of
    // the packaged assets.
    void UseDownloaded(const std::string& modName, std::filesystem::path file, const std::string& sha256);
    // Where the last manual save reported as done put the file: the public folder's name and the file name.
    const std::string& LastSavedLocation() const { return lastSavedLocation; }
    // The packs that the last manually saved add-on needs and does not hold, by name where known, else by uuid.
    const std::vector<std::string>& LastSavedAlsoNeeds() const { return lastSavedAlsoNeeds; }
    // Whether the last manual save reported as done could be recorded.
    bool LastSaveRecorded() const { return lastSaveRecorded; }
    void AddModFromNetwork(const std::string& url, const std::string& modName);

    const std::string& PersistPath() const { return persistPath; }
    const std::string& AddonsPath() const { return addonsPath; }

protected:
    void Awake() override;

private:
    // The platform-side plugin, made and initialised ("Init") at the first call that needs it: 0.5 s in, when the
    // core registers its save reports.
    platform::BridgeObject& Plugin();
    void CallAddModNative(const std::string& modName, const std::string& saveFileName);
    // A downloaded add-on goes to the plugin's save only when it passes the check; a damaged one is removed.
    void SaveCheckedDownload(const std::string& modName);
    // Copies the packaged add-on into the add-ons folder on the background worker, then calls `onCopied` on the UI
    // thread; a refusal (damaged, or not copied, an earlier copy then staying) is logged as an error and goes to
    // `onRefused` instead. The check's warnings are logged.
    using Copied = std::function<void(const AddonPreparation& prepared)>;
    using Refused = std::function<void(const Refusal& refusal)>;
    void MoveToPersistFolderInternal(const std::string& modName, Copied onCopied, Refused onRefused);
    void MoveModToPersistFolder(const std::string& modName, Copied onCopied, Refused onRefused);
    void ReportPreparation(const std::string& modName, const platform::Result<AddonPreparation>& prepared) const;
    // The plugin's own way of reporting a failed save, for a save that never reached the plugin.
    void ReportSaveFailure(const std::string& modName, const std::string& cause);
    // Opens the private copy with the system and records the install unless that fails at once; false when the
    // record could not be written.
    bool HandOver(const std::string& modName, const std::string& hash, const NotHandedOver& onNotHandedOver);
    void SaveDownloadChecked(const std::string& modName, const platform::Result<AddonCheck::Findings>& check);
    InstalledAddons& Installed();
    std::filesystem::path PackagedPath(const std::string& modName) const;
    // The SHA-256 of the packaged file, read once per run (packaged files never change); none when unreadable.
    std::optional<std::string> PackagedHash(const std::string& modName);
    void DownloadMod(const std::string& url, const std::string& modName, std::function<void(bool)> onComplete);
    platform::Job FileDownloader(std::string url, std::string modName, std::function<void(bool)> onComplete);
    void CheckDirectory();

    platform::PrivateStorage* storage = nullptr;
    platform::AssetFiles* assets = nullptr;
    platform::PlatformBridge* bridge = nullptr;
    platform::BackgroundWorker* worker = nullptr;
    platform::ContentOpener* opener = nullptr;
    platform::HttpClient* http = nullptr;
    platform::PreferencesStore* prefs = nullptr;
    platform::AddonPlugin* addonPlugin = nullptr;
    platform::BridgeObjectHandle minecraftPlugin;
    std::shared_ptr<McPluginCallback> saveReports;
    std::string persistPath;
    std::string addonsPath;
    std::unique_ptr<InstalledAddons> installed;
    // The packaged files' hashes: they do not change while the app runs.
    std::map<std::string, std::string> packagedHashes;
    // Add-ons whose file is a checked download rather than a packaged one.
    std::map<std::string, std::filesystem::path> downloaded;
    // The manual save handed to the plugin and not yet reported.
    struct PendingSave {
        std::string modName;
        std::string sha256;
        std::string location;
        std::vector<std::string> alsoNeeds;
    };
    std::optional<PendingSave> pendingSave;
    std::string lastSavedLocation;
    std::vector<std::string> lastSavedAlsoNeeds;
    bool lastSaveRecorded = true;
    // The install being prepared on the background worker; the worker holds it too while it runs.
    std::shared_ptr<InstallProgress> preparing;
};
