/*
 * Answers the add-on plugin's static bridge methods and carries out its saves on a worker.
 * ApplyMod takes a snapshot of the configured outcome and posts a task, which runs Save and then
 * either parks the report in held or passes it to Deliver. Deliver queues it in unclaimed, and
 * DeliverUnclaimed empties that queue into the app's proxy once one is set. The mutex guards the
 * profile, the handles and the queues, and is released before files are touched or the app is
 * called. Init has to come first, since the other static methods throw until it has succeeded.
 */
#include "platform/bridge/AddonPlugin.h"

#include "platform/bridge/BridgeProxy.h"
#include "platform/bridge/PlatformBridge.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PlainFileName.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace platform {

AddonPlugin::AddonPlugin(PluginProfile p, std::filesystem::path folder, SerialWorker::Start start)
    : publicFolder(std::move(folder)), profile(std::move(p)), worker(start)
{}

std::filesystem::path AddonPlugin::ChoosePublicFolder(const std::string& commandLine, const PluginProfile& profile)
{
    return ChoosePublicFolder(commandLine, profile, std::getenv("XDG_DOWNLOAD_DIR"), std::getenv("HOME"));
}

std::filesystem::path AddonPlugin::ChoosePublicFolder(const std::string& commandLine, const PluginProfile& profile,
                                                      const char* xdgDownloadDir, const char* home)
{
    // The first non-empty choice wins. With no command line folder, an empty publicDir,
    // XDG_DOWNLOAD_DIR unset and HOME set to /home/u, the result is /home/u/Downloads.
    if (!commandLine.empty())
        return commandLine;
    if (!profile.publicDir.empty())
        return profile.publicDir;
    if (xdgDownloadDir && *xdgDownloadDir)
        return xdgDownloadDir;
    // An unset or empty HOME gives ./Downloads, relative to the working directory.
    return std::filesystem::path(home && *home ? home : ".") / "Downloads";
}

void AddonPlugin::Register(PlatformBridge& bridge)
{
    bridge.RegisterInterface(CallbackInterface, {"onSuccess", "onError"});
    BridgeClass type;
    type.name = ClassName;
    // An object of this class can be created but has no methods of its own; the work is in the
    // static methods.
    type.constructor = [](const BridgeArgs& args) {
        ExpectArgCount(args, 0, 0);
        return BridgeMethods{};
    };
    type.staticMethods = {
        {"Init",
         [this](const BridgeArgs& args) -> BridgeValue {
             ExpectArgCount(args, 1, 1);
             BridgeObjectHandle given = args[0].AsObject();
             if (!given)
                 throw BridgeError("expected the activity, got null");
             // A null activity has been refused by now, so a failed Init neither counts nor drops
             // the activity already held. A repeated Init replaces the activity and counts again.
             std::lock_guard lock(mutex);
             activity = std::move(given);
             ++initCount;
             return {};
         }},
        {"SetCallbacks",
         [this](const BridgeArgs& args) -> BridgeValue {
             ExpectInitialised();
             ExpectArgCount(args, 1, 1);
             // Null is accepted here and clears the callbacks; later reports then gather in
             // unclaimed until another proxy is named.
             BridgeProxyHandle proxy = args[0].AsProxy();
             if (proxy && !proxy->Implements(CallbackInterface))
                 throw BridgeError(std::string("expected a proxy of ") + CallbackInterface + ", got one of " +
                                   proxy->InterfaceName());
             {
                 std::lock_guard lock(mutex);
                 callbacks = proxy;
             }
             // The desktop's trace of the hand-over, as the phone's plugin logs it.
             if (proxy) {
                 Log::Info(std::string("The add-on plugin reports saves through ") + CallbackInterface + ".");
                 // Posted rather than called directly, so that waiting reports go out on the
                 // worker, in line with those of later saves.
                 worker.Post([this] { DeliverUnclaimed(); });
             }
             return {};
         }},
        {"ApplyMod",
         [this](const BridgeArgs& args) -> BridgeValue {
             ExpectInitialised();
             // The provider authority matters only on the phone, where it grants access to the private file.
             ExpectArgCount(args, 2, 3);
             // Read only for its type check: a third argument that is not a string, null included,
             // is refused.
             if (args.size() == 3)
                 (void)args[2].AsString();
             ApplyMod(args[0].AsString(), args[1].AsString());
             return {};
         }},
        {"IsMcpeInstalled",
         [this](const BridgeArgs& args) -> BridgeValue {
             ExpectInitialised();
             ExpectArgCount(args, 0, 0);
             std::lock_guard lock(mutex);
             return profile.gameInstalled;
         }},
        {"IsAppInstalled",
         [this](const BridgeArgs& args) -> BridgeValue {
             ExpectInitialised();
             ExpectArgCount(args, 1, 1);
             const std::string& package = args[0].AsString();
             std::lock_guard lock(mutex);
             // The game follows the gameInstalled flag alone, even if its package is also listed
             // in installedApps.
             if (package == GamePackage)
                 return profile.gameInstalled;
             return std::find(profile.installedApps.begin(), profile.installedApps.end(), package) !=
                    profile.installedApps.end();
         }},
        {"OpenAppByName",
         [this](const BridgeArgs& args) -> BridgeValue {
             ExpectInitialised();
             ExpectArgCount(args, 1, 1);
             const std::string& package = args[0].AsString();
             std::lock_guard lock(mutex);
             openedApps.Add(package);
             return {};
         }},
    };
    bridge.RegisterClass(std::move(type));
}

void AddonPlugin::ExpectInitialised() const
{
    // This takes the mutex itself, and std::mutex is not recursive, so callers must run the check
    // before they lock. Init refuses null and nothing else resets activity, so a check once passed
    // stays true after the lock is released.
    std::lock_guard lock(mutex);
    if (!activity)
        throw BridgeError("called before Init");
}

void AddonPlugin::ApplyMod(const std::string& source, const std::string& saveName)
{
    PluginSave outcome;
    std::string errorText;
    {
        // The task carries these copies and does not read the profile again, so SetSaveOutcome may
        // run while the save is still queued without altering it.
        std::lock_guard lock(mutex);
        outcome = profile.save;
        errorText = profile.saveError;
    }
    worker.Post([this, source, saveName, outcome, errorText] {
        Report report = Save(source, saveName, outcome, errorText);
        // Hold writes the file just as Ok does; only the report waits, whether it tells of success
        // or failure.
        if (outcome == PluginSave::Hold) {
            std::lock_guard lock(mutex);
            held.push_back(std::move(report));
            return;
        }
        Deliver(report);
    });
}

AddonPlugin::Report AddonPlugin::Save(const std::string& source, const std::string& saveName, PluginSave outcome,
                                      const std::string& errorText) const
{
    // The app shows "Saving..." until a report comes, so nothing may end the save without one.
    try {
        return SaveFile(source, saveName, outcome, errorText);
    } catch (const std::exception& error) {
        return {false, "Cannot save " + source + ": " + error.what()};
    } catch (...) {
        return {false, "Cannot save " + source + "."};
    }
}

AddonPlugin::Report AddonPlugin::SaveFile(const std::string& source, const std::string& saveName, PluginSave outcome,
                                          const std::string& errorText) const
{
    // Without a save name (a downloaded add-on) the file keeps the name it has.
    std::string name = saveName.empty() ? std::filesystem::path(source).filename().string() : saveName;
    // Checked before the name is joined to publicFolder, because the save is meant to land
    // directly in that folder. A source of /tmp/pack.zip with an empty save name is saved as
    // pack.zip.
    if (!IsPlainFileName(name))
        return {false, "The save name \"" + name + "\" is not a plain file name."};
    // A configured error comes after the name check, so a bad name is still reported as such, and
    // before any file access, so nothing is written.
    if (outcome == PluginSave::Error)
        return {false, errorText};
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a missing or unreachable
    // source gets the same message as a directory.
    if (!std::filesystem::is_regular_file(source, error))
        return {false, "Cannot read " + source + ": it is not a file."};
    // Its failure, like any exception here, becomes the report in Save.
    std::filesystem::create_directories(publicFolder);
    // Streamed, so that an add-on of any size takes the same bounded memory.
    if (Status copied = CopyFileAtomically(source, publicFolder / name); !copied)
        return {false, copied.GetError().Message()};
    return {true, {}};
}

// On the worker, like every delivery, so reports keep the order of their saves.
void AddonPlugin::Deliver(const Report& report)
{
    {
        std::lock_guard lock(mutex);
        // Queued even when a proxy is already set, so that the report goes behind any older ones
        // still waiting.
        unclaimed.push_back(report);
    }
    DeliverUnclaimed();
}

void AddonPlugin::DeliverUnclaimed()
{
    std::vector<Report> due;
    BridgeProxyHandle proxy;
    {
        std::lock_guard lock(mutex);
        // The reports stay in unclaimed; SetCallbacks posts another delivery once it gets a proxy.
        if (!callbacks)
            return;
        // The proxy and the list are taken together, and the app is called only after the lock is
        // released, because a callback that calls ApplyMod or SetCallbacks would lock this mutex
        // again on the same thread. The local handle also keeps the proxy alive if SetCallbacks
        // replaces it during the loop.
        proxy = callbacks;
        due.swap(unclaimed);
    }
    // An app object that throws from one report still gets the others.
    for (const Report& each : due) {
        // The report has already left unclaimed, so one whose callback throws is logged and not
        // sent again.
        try {
            Invoke(proxy, each);
        } catch (const std::exception& error) {
            Log::Exception(std::string(CallbackInterface) + " threw from a save's report: " + error.what());
        } catch (...) {
            Log::Exception(std::string(CallbackInterface) + " threw a non-exception from a save's report.");
        }
    }
}

void AddonPlugin::Invoke(const BridgeProxyHandle& proxy, const Report& report)
{
    if (report.succeeded)
        proxy->Invoke("onSuccess");
    else
        proxy->Invoke("onError", {report.message});
}

size_t AddonPlugin::FinishSaves(std::chrono::milliseconds limit)
{
    size_t unfinished = worker.WaitForIdleFor(limit);
    if (unfinished > 0)
        Log::Error("The add-on plugin could not finish " + std::to_string(unfinished) + " saves within " +
                   std::to_string(limit.count()) + " ms before exit; they are not in the public folder.");
    return unfinished;
}

void AddonPlugin::SetGameInstalled(bool installed)
{
    std::lock_guard lock(mutex);
    profile.gameInstalled = installed;
}

void AddonPlugin::SetSaveOutcome(PluginSave save, std::string errorText)
{
    std::lock_guard lock(mutex);
    profile.save = save;
    if (!errorText.empty())
        profile.saveError = std::move(errorText);
}

size_t AddonPlugin::DeliverHeldReports()
{
    std::vector<Report> reports;
    {
        std::lock_guard lock(mutex);
        // The swap empties held, so a second call cannot send the same reports again; reports held
        // after this point wait for the next call.
        reports.swap(held);
    }
    // Moving from the elements does not change the vector's size, so the count returned below
    // stays right.
    for (Report& report : reports)
        worker.Post([this, report = std::move(report)] { Deliver(report); });
    return reports.size();
}

size_t AddonPlugin::InitCount() const
{
    std::lock_guard lock(mutex);
    return initCount;
}

std::vector<std::string> AddonPlugin::OpenedApps() const
{
    std::lock_guard lock(mutex);
    return openedApps.Kept();
}

} // namespace platform
