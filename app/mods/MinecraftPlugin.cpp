#include "app/mods/MinecraftPlugin.h"

#include "app/core/StoredPreferences.h"
#include "app/mods/McPluginCallback.h"
#include "platform/bridge/AddonPlugin.h"
#include "platform/bridge/PlatformBridge.h"
#include "platform/files/AssetFiles.h"
#include "platform/files/PlainFileName.h"
#include "platform/files/PrivateStorage.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/opener/ContentOpener.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "platform/crypto/Sha256.h"

#include <atomic>
#include <optional>
#include <stdexcept>

using platform::Log;

namespace {

constexpr const char* PluginClass = "com.mcpe.mcplugin.PluginMinecraft";
constexpr const char* CallbackInterface = "com.mcpe.mcplugin.McPluginCallback";
constexpr const char* AddonsFolder = "addons";

// One bridge per run. Static like the phone's singleton; the engine it belongs to is kept so that a new run (a
// test's new engine) starts afresh.
struct Single {
    platform::Engine* engine = nullptr;
    platform::Weak<MinecraftPlugin> instance;
    bool isDestroying = false;
};

Single& TheSingle()
{
    static Single single;
    return single;
}

template <class T>
T& Service(platform::Engine& engine)
{
    T* service = engine.GetService<T>();
    if (!service)
        throw std::logic_error("The add-on bridge needs a platform service that this run does not have.");
    return *service;
}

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
std::string PublicLocation(platform::Engine& engine, const std::string& saveFileName)
{
    auto* plugin = engine.GetService<platform::AddonPlugin>();
    if (!plugin)
        return saveFileName;
    std::filesystem::path folder = plugin->PublicFolder().lexically_normal();
    std::string name = folder.has_filename() ? folder.filename().string() : folder.parent_path().filename().string();
    return name.empty() ? saveFileName : name + "/" + saveFileName;
}

} // namespace

MinecraftPlugin& MinecraftPlugin::Instance(platform::Engine& engine)
{
    Single& single = TheSingle();
    if (single.engine != &engine)
        single = {&engine, {}, false};
    if (!single.instance && !single.isDestroying) {
        auto& object = engine.CreateObject("AddonInstaller");
        single.instance = &object.AddComponent<MinecraftPlugin>();
    }
    if (!single.instance)
        throw std::logic_error("The add-on bridge is gone: the app is shutting down.");
    return *single.instance.Get();
}

void MinecraftPlugin::Awake()
{
    auto& storage = Service<platform::PrivateStorage>(GetEngine());
    persistPath = storage.Root().string();
    while (persistPath.size() > 1 && persistPath.back() == '/')
        persistPath.pop_back();
    addonsPath = persistPath + "/addons/";

    auto& bridge = Service<platform::PlatformBridge>(GetEngine());
    platform::BridgeObjectHandle activity = bridge.CurrentActivity();
    minecraftPlugin = bridge.CreateObject(PluginClass);
    minecraftPlugin->CallStatic("Init", {activity});
}

void MinecraftPlugin::OnDestroy() { TheSingle().isDestroying = true; }

MinecraftPlugin::~MinecraftPlugin()
{
    // A later engine may take this one's address: it must not find the run that ended here.
    if (TheSingle().instance.Get() == this)
        TheSingle() = {};
}

platform::BridgeObject& MinecraftPlugin::Plugin() const
{
    if (!minecraftPlugin)
        throw platform::BridgeError("The add-on plugin could not be created.");
    return *minecraftPlugin;
}

void MinecraftPlugin::SetCallbacks(std::function<void()> onSuccess, std::function<void(const std::string&)> onError)
{
    // The plugin reports on its own thread; the record of the save is kept on the UI thread, queued before the
    // report's own handling so that the pages it opens already see the add-on as installed.
    platform::MainThreadDispatcher& dispatcher = GetEngine().Dispatcher();
    auto record = dispatcher.OnUiThreadWhileAlive(*this, [this] {
        if (pendingSave) {
            lastSaveRecorded = Installed().Record(pendingSave->modName, pendingSave->sha256, InstalledAddons::Way::Manual);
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
    auto proxy = Service<platform::PlatformBridge>(GetEngine()).ImplementInterface(CallbackInterface, callback);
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
    auto& bridge = Service<platform::PlatformBridge>(GetEngine());
    std::string authority = bridge.CurrentActivity()->Call("getPackageName").AsString() + ".provider";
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
    return Service<platform::AssetFiles>(GetEngine()).Root() / AddonRelative(modName);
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
                onRefused = std::move(onRefused)](const AddonPreparation& prepared) {
            if (preparing == progress)
                preparing.reset();
            if (!prepared.sha256.empty())
                packagedHashes.emplace(modName, prepared.sha256);
            ReportPreparation(modName, prepared);
            if (prepared.outcome == AddonPreparation::Outcome::Ready)
                onCopied(prepared);
            else if (prepared.outcome == AddonPreparation::Outcome::Damaged)
                onRefused(Refusal{"The add-on " + modName + " is damaged: " + prepared.cause +
                                      "; it was not installed.",
                                  Refusal::Kind::Damaged});
            else
                onRefused(Refusal{"Cannot copy the add-on " + modName + ": " + prepared.cause,
                                  Refusal::Kind::NotCopied});
        });
    // The worker touches only the two files and the progress; the rest waits for the UI thread.
    Service<platform::BackgroundWorker>(GetEngine())
        .Post([finish = std::move(finish), known, progress, packaged = PackagedPath(modName),
               target = Service<platform::PrivateStorage>(GetEngine()).Root() / AddonRelative(modName)] {
            finish(PrepareAddon(packaged, target, known, *progress));
        });
}

void MinecraftPlugin::ReportPreparation(const std::string& modName, const AddonPreparation& prepared) const
{
    for (const std::string& warning : prepared.check.warnings)
        Log::Warning("The add-on " + modName + " has something the game may not take: " + warning +
                     "; it is installed all the same.");
    if (!prepared.check.missingDependencies.empty())
        Log::Info("The add-on " + modName + " needs packs it does not hold: " + Joined(prepared.check.missingDependencies) + ".");
    if (prepared.outcome == AddonPreparation::Outcome::Damaged)
        Log::Error("The add-on " + modName + " is damaged: " + prepared.cause + "; it was not installed.");
    else if (prepared.outcome == AddonPreparation::Outcome::Failed)
        Log::Error("Cannot copy the add-on " + modName + ": " + prepared.cause);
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
        installed = std::make_unique<InstalledAddons>(Service<platform::PrivateStorage>(GetEngine()).Root());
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
                pendingSave = PendingSave{modName, prepared.sha256, PublicLocation(GetEngine(), saveFileName),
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

bool MinecraftPlugin::HandOver(const std::string& modName, const std::string& hash, const NotHandedOver& onNotHandedOver)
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
    Service<platform::ContentOpener>(GetEngine()).OpenFile(addonsPath + modName, std::move(onFailed));
    if (failedAtOnce->load() || hash.empty())
        return true;
    return Installed().Record(modName, hash, InstalledAddons::Way::Automatic);
}

void MinecraftPlugin::AddModFromNetwork(const std::string& url, const std::string& modName)
{
    if (RefusedName(modName))
        return;
    CheckDirectory();
    if (Service<platform::PrivateStorage>(GetEngine()).FileExists(AddonRelative(modName))) {
        SaveCheckedDownload(modName);
        return;
    }
    DownloadMod(url, modName, [this, modName](bool status) {
        OnDownloadCompleted.Invoke(status);
        if (!status)
            return;
        CoreV2::Core::StoredPreferences(Service<platform::PreferencesStore>(GetEngine())).SetLastModName(modName);
        SaveCheckedDownload(modName);
    });
}

void MinecraftPlugin::SaveCheckedDownload(const std::string& modName)
{
    auto finish = GetEngine().Dispatcher().OnUiThreadWhileAlive(
        *this, [this, modName](const AddonCheck::Result& check) { SaveDownloadChecked(modName, check); });
    Service<platform::BackgroundWorker>(GetEngine()).Post([finish = std::move(finish), file = addonsPath + modName] {
        finish(AddonCheck::Check(file));
    });
}

void MinecraftPlugin::SaveDownloadChecked(const std::string& modName, const AddonCheck::Result& check)
{
    if (check.outcome == AddonCheck::Outcome::Sound) {
        CallAddModNative(modName, "");
        return;
    }
    bool damaged = check.outcome == AddonCheck::Outcome::Damaged;
    std::string cause = "The downloaded add-on " + modName + (damaged ? " is damaged: " : " could not be checked: ") +
                        check.problem + "; it was not saved.";
    Log::Error(cause);
    // Gone, so that the next try downloads it again instead of finding the damaged file in the folder.
    if (damaged) {
        platform::StorageResult removed = Service<platform::PrivateStorage>(GetEngine()).Delete(AddonRelative(modName));
        if (!removed.success)
            Log::Warning("The damaged download stays: " + removed.error);
    }
    if (saveReports)
        saveReports->OnOperationError(cause);
}

void MinecraftPlugin::DownloadMod(const std::string& url, const std::string& modName,
                                  std::function<void(bool)> onComplete)
{
    StartJob(FileDownloader(url, modName, std::move(onComplete)));
}

platform::Job MinecraftPlugin::FileDownloader(std::string url, std::string modName, std::function<void(bool)> onComplete)
{
    std::shared_ptr<platform::HttpRequest> request = Service<platform::HttpClient>(GetEngine()).Get(url);
    while (true) {
        if (request->IsDone()) {
            auto result = request->Result();
            if (result == platform::HttpResult::ConnectionError || result == platform::HttpResult::ProtocolError) {
                Log::Info(request->Error());
                onComplete(false);
                co_return;
            }
            // An answer that did not arrive whole is never written: the file would pass for the add-on for ever.
            if (result != platform::HttpResult::Success) {
                Log::Error("The download of the add-on " + modName + " did not arrive whole (" + request->Error() +
                           "); nothing was saved.");
                onComplete(false);
                co_return;
            }
            CheckDirectory();
            auto bytes = request->Bytes();
            platform::StorageResult written =
                Service<platform::PrivateStorage>(GetEngine()).WriteAllBytes(AddonRelative(modName), bytes);
            if (!written.success) {
                Log::Error("Cannot save the downloaded add-on " + modName + ": " + written.error);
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
    auto& storage = Service<platform::PrivateStorage>(GetEngine());
    if (storage.DirectoryExists(AddonsFolder))
        return;
    platform::StorageResult made = storage.CreateDirectory(AddonsFolder);
    if (!made.success)
        Log::Error("Cannot create the add-ons folder " + addonsPath + ": " + made.error);
}
