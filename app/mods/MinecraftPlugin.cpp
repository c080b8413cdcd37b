#include "app/mods/MinecraftPlugin.h"

#include "app/core/StoredPreferences.h"
#include "app/mods/McPluginCallback.h"
#include "platform/bridge/AddonPlugin.h"
#include "platform/bridge/PlatformBridge.h"
#include "platform/crypto/Sha256.h"
#include "platform/files/AssetFiles.h"
#include "platform/files/PlainFileName.h"
#include "platform/files/PrivateStorage.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/opener/ContentOpener.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"

#include <atomic>
#include <optional>

using platform::Log;

namespace {

constexpr const char* PluginClass = "com.mcpe.mcplugin.PluginMinecraft";
constexpr const char* CallbackInterface = "com.mcpe.mcplugin.McPluginCallback";
constexpr const char* AddonsFolder = "addons";

// The logged reason why `name` cannot be used, or nothing when it can.
std::optional<std::string> RefusedName(const std::string& name)
{
    if (platform::IsPlainFileName(name))
        return std::nullopt;
    std::string cause = "The add-on file name \"" + name + "\" is not a plain file name; nothing was copied.";
    Log::Error(cause);
    return cause;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string all;
    for (const std::string& name : names)
        all += (all.empty() ? "" : ", ") + name;
    return all;
}

std::string AddonRelative(const std::string& modName) { return std::string(AddonsFolder) + "/" + modName; }

// How a person finds a saved file: the public folder's own name, then the file's.
std::string PublicLocation(const platform::AddonPlugin* plugin, const std::string& saveFileName)
{
    if (!plugin)
        return saveFileName;
    std::filesystem::path folder = plugin->PublicFolder().lexically_normal();
    std::string name = folder.has_filename() ? folder.filename().string() : folder.parent_path().filename().string();
    return name.empty() ? saveFileName : name + "/" + saveFileName;
}

} // namespace

void MinecraftPlugin::Visit(platform::Fields& f)
{
    f.InjectRequired("storage", storage);
    f.InjectRequired("assets", assets);
    f.InjectRequired("bridge", bridge);
    f.InjectRequired("worker", worker);
    f.InjectRequired("opener", opener);
    f.InjectRequired("http", http);
    f.InjectRequired("prefs", prefs);
    // Optional: without the desktop plugin (a platform-side class of a test's own) a saved file is named by its
    // file name alone.
    f.Inject("addonPlugin", addonPlugin);
}

void MinecraftPlugin::Awake()
{
    persistPath = storage->Root().string();
    while (persistPath.size() > 1 && persistPath.back() == '/')
        persistPath.pop_back();
    addonsPath = persistPath + "/addons/";
}

platform::BridgeObject& MinecraftPlugin::Plugin()
{
    // A platform call that fails reaches the caller of the operation, as it would on the phone.
    if (!minecraftPlugin) {
        platform::BridgeObjectHandle activity = bridge->CurrentActivity();
        minecraftPlugin = bridge->CreateObject(PluginClass);
        if (!minecraftPlugin)
            throw platform::BridgeError("The add-on plugin could not be created.");
        minecraftPlugin->CallStatic("Init", {activity});
    }
    return *minecraftPlugin;
}

void MinecraftPlugin::SetCallbacks(std::function<void()> onSuccess, std::function<void(const std::string&)> onError)
{
    // The plugin reports on its own thread; the record of the save is kept on the UI thread, queued before the
    // report's own handling so that the pages it opens already see the add-on as installed.
    platform::MainThreadDispatcher& dispatcher = GetEngine().Dispatcher();
    auto record = dispatcher.OnUiThreadWhileAlive(*this, [this] {
        if (pendingSave) {
            lastSaveRecorded =
                Installed().Record(pendingSave->modName, pendingSave->sha256, InstalledAddons::Way::Manual).Ok();
            lastSavedLocation = pendingSave->location;
            lastSavedAlsoNeeds = pendingSave->alsoNeeds;
        }
        pendingSave.reset();
    });
    auto forget = dispatcher.OnUiThreadWhileAlive(*this, [this] { pendingSave.reset(); });
    auto callback = std::make_shared<McPluginCallback>();
    callback->OnOperationSuccess = [record, onSuccess = std::move(onSuccess)] {
        record();
        if (onSuccess)
            onSuccess();
    };
    callback->OnOperationError = [forget, onError = std::move(onError)](const std::string& error) {
        forget();
        if (onError)
            onError(error);
    };
    saveReports = callback;
    auto proxy = bridge->ImplementInterface(CallbackInterface, callback);
    Plugin().CallStatic("SetCallbacks", {proxy});
}

bool MinecraftPlugin::CheckAppInstalled(const std::string& packageName)
{
    return Plugin().CallStatic("IsAppInstalled", {packageName}).AsBool();
}

bool MinecraftPlugin::CheckMcpeInstalled() { return Plugin().CallStatic("IsMcpeInstalled").AsBool(); }

void MinecraftPlugin::OpenApp(const std::string& packageName) { Plugin().CallStatic("OpenAppByName", {packageName}); }

void MinecraftPlugin::CallAddModNative(const std::string& modName, const std::string& saveFileName)
{
    std::string authority = bridge->CurrentActivity()->Call("getPackageName").AsString() + ".provider";
    Plugin().CallStatic("ApplyMod", {addonsPath + modName, saveFileName, authority});
}

void MinecraftPlugin::MoveToPersistFolderInternal(const std::string& modName, Copied onCopied, Refused onRefused)
{
    if (auto refused = RefusedName(modName)) {
        onRefused(Refusal{*refused, Refusal::Kind::NotCopied});
        return;
    }
    // The old copy is not deleted first: the new one replaces it in one step once it is whole.
    MoveModToPersistFolder(modName, std::move(onCopied), std::move(onRefused));
}

std::filesystem::path MinecraftPlugin::PackagedPath(const std::string& modName) const
{
    if (auto found = downloaded.find(modName); found != downloaded.end())
        return found->second;
    return assets->Root() / AddonRelative(modName);
}

void MinecraftPlugin::UseDownloaded(const std::string& modName, std::filesystem::path file, const std::string& sha256)
{
    downloaded[modName] = std::move(file);
    packagedHashes[modName] = sha256;
}

void MinecraftPlugin::MoveModToPersistFolder(const std::string& modName, Copied onCopied, Refused onRefused)
{
    CheckDirectory();
    auto progress = std::make_shared<InstallProgress>();
    preparing = progress;
    std::optional<std::string> known;
    if (auto found = packagedHashes.find(modName); found != packagedHashes.end())
        known = found->second;
    auto finish = GetEngine().Dispatcher().OnUiThreadWhileAlive(
        *this, [this, modName, progress, onCopied = std::move(onCopied),
                onRefused = std::move(onRefused)](const platform::Result<AddonPreparation>& prepared) {
            if (preparing == progress)
                preparing.reset();
            if (prepared && !prepared->sha256.empty())
                packagedHashes.emplace(modName, prepared->sha256);
            ReportPreparation(modName, prepared);
            if (prepared)
                onCopied(prepared.Value());
            else if (prepared.GetError().kind == AddonCheck::Damaged)
                onRefused(Refusal{"The add-on " + modName + " is damaged: " + prepared.GetError().cause +
                                      "; it was not installed.",
                                  Refusal::Kind::Damaged});
            else
                onRefused(Refusal{"Cannot copy the add-on " + modName + ": " + prepared.GetError().cause,
                                  Refusal::Kind::NotCopied});
        });
    // The worker touches only the two files and the progress; the rest waits for the UI thread.
    worker->Post([finish = std::move(finish), known, progress, packaged = PackagedPath(modName),
                  target = storage->Root() / AddonRelative(modName)] {
        finish(PrepareAddon(packaged, target, known, *progress));
    });
}

void MinecraftPlugin::ReportPreparation(const std::string& modName,
                                        const platform::Result<AddonPreparation>& prepared) const
{
    if (!prepared) {
        const std::string& cause = prepared.GetError().cause;
        if (prepared.GetError().kind == AddonCheck::Damaged)
            Log::Error("The add-on " + modName + " is damaged: " + cause + "; it was not installed.");
        else
            Log::Error("Cannot copy the add-on " + modName + ": " + cause);
        return;
    }
    for (const std::string& warning : prepared->check.warnings)
        Log::Warning("The add-on " + modName + " has something the game may not take: " + warning +
                     "; it is installed all the same.");
    if (!prepared->check.missingDependencies.empty())
        Log::Info("The add-on " + modName +
                  " needs packs it does not hold: " + Joined(prepared->check.missingDependencies) + ".");
}

void MinecraftPlugin::ReportSaveFailure(const std::string& modName, const std::string& cause)
{
    // Nothing reaches the plugin, so no report of its would ever end the save: the failure takes the plugin's own
    // way of reporting one.
    if (saveReports)
        saveReports->OnOperationError(cause);
    else
        Log::Warning("No one is told that the add-on " + modName + " was not saved: no save reports are registered.");
}

InstalledAddons& MinecraftPlugin::Installed()
{
    if (!installed)
        installed = std::make_unique<InstalledAddons>(storage->Root());
    return *installed;
}

std::optional<std::string> MinecraftPlugin::PackagedHash(const std::string& modName)
{
    if (!platform::IsPlainFileName(modName))
        return std::nullopt;
    auto known = packagedHashes.find(modName);
    if (known == packagedHashes.end()) {
        std::optional<std::string> hash = platform::Sha256HexOfFile(PackagedPath(modName));
        if (!hash)
            return std::nullopt;
        known = packagedHashes.emplace(modName, *hash).first;
    }
    return known->second;
}

std::optional<InstalledAddons::Way> MinecraftPlugin::InstalledWay(const std::string& modName)
{
    // Only a recorded add-on's packaged file is hashed: the list asks for every entry when it first shows, on the UI
    // thread, and reading add-ons that were never installed would tell nothing.
    std::optional<InstalledAddons::Entry> entry = Installed().Find(modName);
    if (!entry)
        return std::nullopt;
    std::optional<std::string> hash = PackagedHash(modName);
    if (!hash || *hash != entry->sha256)
        return std::nullopt;
    return entry->way;
}

void MinecraftPlugin::AddModFromAppManually(const std::string& modName, const std::string& saveFileName,
                                            Damaged onDamaged)
{
    MoveToPersistFolderInternal(
        modName,
        [this, modName, saveFileName](const AddonPreparation& prepared) {
            // The private copy has the packaged file's bytes, whose hash the preparation gave.
            if (!prepared.sha256.empty())
                pendingSave = PendingSave{modName, prepared.sha256, PublicLocation(addonPlugin, saveFileName),
                                          prepared.check.missingDependencies};
            else
                pendingSave.reset();
            CallAddModNative(modName, saveFileName);
        },
        [this, modName, onDamaged](const Refusal& refusal) {
            if (refusal.kind == Refusal::Kind::Damaged && onDamaged)
                onDamaged(refusal.cause);
            else
                ReportSaveFailure(modName, refusal.cause);
        });
}

void MinecraftPlugin::AddModFromApp(const std::string& modName, HandedOver onHandedOver, NotHandedOver onNotHandedOver)
{
    MoveToPersistFolderInternal(
        modName,
        [this, modName, onHandedOver, onNotHandedOver](const AddonPreparation& prepared) {
            bool recorded = HandOver(modName, prepared.sha256, onNotHandedOver);
            if (onHandedOver)
                onHandedOver(HandOverReport{prepared.check.missingDependencies, recorded});
        },
        [onNotHandedOver](const Refusal& refusal) {
            if (onNotHandedOver)
                onNotHandedOver(refusal);
        });
}

bool MinecraftPlugin::HandOver(const std::string& modName, const std::string& hash,
                               const NotHandedOver& onNotHandedOver)
{
    // The opener may learn of the failure on a thread of its own, and before OpenFile returns or later: the install
    // is recorded once it returns without one, and the record put back as it was if one comes after.
    std::optional<InstalledAddons::Entry> earlier = Installed().Find(modName);
    auto failedAtOnce = std::make_shared<std::atomic<bool>>(false);
    auto undo = GetEngine().Dispatcher().OnUiThreadWhileAlive(
        *this, [this, onNotHandedOver, modName, earlier](const std::string& cause) {
            Installed().Restore(modName, earlier);
            if (onNotHandedOver)
                onNotHandedOver(Refusal{cause, Refusal::Kind::NotOpened});
        });
    platform::ContentOpener::FailureReport onFailed = [failedAtOnce, undo](const std::string& cause) {
        failedAtOnce->store(true);
        undo(cause);
    };
    opener->OpenFile(addonsPath + modName, std::move(onFailed));
    if (failedAtOnce->load() || hash.empty())
        return true;
    return Installed().Record(modName, hash, InstalledAddons::Way::Automatic).Ok();
}

platform::Status MinecraftPlugin::OpenSavedCopy(const std::string& modName,
                                                std::function<void(const std::string&)> onFailed)
{
    if (RefusedName(modName) || !storage->FileExists(AddonRelative(modName)))
        return platform::Error{platform::ErrorKind::Missing, "No saved copy of the add-on", addonsPath + modName, ""};
    opener->OpenFile(addonsPath + modName, GetEngine().Dispatcher().OnUiThreadWhileAlive(*this, std::move(onFailed)));
    return {};
}

void MinecraftPlugin::AddModFromNetwork(const std::string& url, const std::string& modName)
{
    if (RefusedName(modName))
        return;
    CheckDirectory();
    if (storage->FileExists(AddonRelative(modName))) {
        SaveCheckedDownload(modName);
        return;
    }
    DownloadMod(url, modName, [this, modName](bool status) {
        OnDownloadCompleted.Invoke(status);
        if (!status)
            return;
        CoreV2::Core::StoredPreferences(*prefs).SetLastModName(modName);
        SaveCheckedDownload(modName);
    });
}

void MinecraftPlugin::SaveCheckedDownload(const std::string& modName)
{
    auto finish = GetEngine().Dispatcher().OnUiThreadWhileAlive(
        *this,
        [this, modName](const platform::Result<AddonCheck::Findings>& check) { SaveDownloadChecked(modName, check); });
    worker->Post([finish = std::move(finish), file = addonsPath + modName] { finish(AddonCheck::Check(file)); });
}

void MinecraftPlugin::SaveDownloadChecked(const std::string& modName,
                                          const platform::Result<AddonCheck::Findings>& check)
{
    if (check) {
        CallAddModNative(modName, "");
        return;
    }
    bool damaged = check.GetError().kind == AddonCheck::Damaged;
    std::string cause = "The downloaded add-on " + modName + (damaged ? " is damaged: " : " could not be checked: ") +
                        check.GetError().cause + "; it was not saved.";
    Log::Error(cause);
    // Gone, so that the next try downloads it again instead of finding the damaged file in the folder.
    if (damaged) {
        platform::Status removed = storage->Delete(AddonRelative(modName));
        if (!removed)
            Log::Warning("The damaged download stays: " + removed.GetError().Message());
    }
    if (saveReports)
        saveReports->OnOperationError(cause);
}

void MinecraftPlugin::DownloadMod(const std::string& url, const std::string& modName,
                                  std::function<void(bool)> onComplete)
{
    StartJob(FileDownloader(url, modName, std::move(onComplete)));
}

platform::Job MinecraftPlugin::FileDownloader(std::string url, std::string modName,
                                              std::function<void(bool)> onComplete)
{
    std::shared_ptr<platform::HttpRequest> request = http->Get(url);
    while (true) {
        if (request->IsDone()) {
            auto result = request->Result();
            // An answer that did not arrive whole is never written: the file would pass for the add-on for ever.
            if (result == platform::HttpResult::CutShort) {
                Log::Error("The download of the add-on " + modName + " did not arrive whole (" + request->Error() +
                           "); nothing was saved.");
                onComplete(false);
                co_return;
            }
            if (result != platform::HttpResult::Success) {
                Log::Info(request->Error());
                onComplete(false);
                co_return;
            }
            CheckDirectory();
            auto bytes = request->Bytes();
            platform::Status written = storage->WriteAllBytes(AddonRelative(modName), bytes);
            if (!written) {
                Log::Error("Cannot save the downloaded add-on " + modName + ": " + written.GetError().Message());
                onComplete(false);
                co_return;
            }
            onComplete(true);
            co_return;
        }
        OnDownloadProgress.Invoke(request->Progress());
        co_await platform::Wait::Seconds(0.1);
    }
}

void MinecraftPlugin::CheckDirectory()
{
    if (storage->DirectoryExists(AddonsFolder))
        return;
    platform::Status made = storage->CreateDirectory(AddonsFolder);
    if (!made)
        Log::Error("Cannot create the add-ons folder " + addonsPath + ": " + made.GetError().Message());
}
