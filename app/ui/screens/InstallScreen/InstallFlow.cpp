#include "app/ui/screens/InstallScreen/InstallFlow.h"

#include "app/core/AppCore.h"
#include "app/core/SoundsManager.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/screens/InstallScreen/InstallScreenResultController.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CoreV2::UI::InstallScreen {

namespace {

// The result page's controller while that page is on top.
InstallScreenResultController* ResultPage(WindowsManager& windows)
{
    if (windows.PagesStack().empty() || windows.PagesStack().back() != PageType::InstallResult)
        return nullptr;
    platform::GameObject* page = windows.OpenedPage(PageType::InstallResult);
    return page ? page->GetComponent<InstallScreenResultController>() : nullptr;
}

} // namespace

InstallFlow::InstallFlow(platform::Engine& e, WindowsManager& w, Core::SoundsManager& s, Core::AppCore& a,
                         MinecraftPlugin& b)
    : engine(e), windowsManager(w), soundsManager(s), appCore(a), bridge(b)
{}

void InstallFlow::OnInstallAutoButtonClick(int modId)
{
    soundsManager.PlayClick();
    // A second tap before the progress panel covers the page would prepare the same add-on twice.
    if (bridge.Preparing())
        return;
    if (!bridge.CheckMcpeInstalled()) {
        windowsManager.ShowUniversalMessage(std::string(ModTextKeys::NotInstalled));
        return;
    }
    // The result page opens once the copy is handed over, so a refusal never shows beneath a page that reads as
    // success; a failure to open it that comes later turns that page into its failure state.
    WindowsManager& windows = windowsManager;
    bridge.AddModFromApp(
        appCore.GetModDescription(modId).fileName,
        [&windows](const MinecraftPlugin::HandOverReport& report) {
            windows.ShowInstallModResultScreen({}, report.alsoNeeds);
            if (!report.recorded)
                windows.ShowUniversalMessage(std::string(ModTextKeys::NotRecorded));
        },
        [&windows](const MinecraftPlugin::Refusal& refusal) {
            platform::Log::Error("The add-on could not be handed to the game: " + refusal.cause);
            std::string_view message = ModTextKeys::NotHandedOver;
            if (refusal.kind == MinecraftPlugin::Refusal::Kind::Damaged)
                message = ModTextKeys::AddonDamaged;
            else if (refusal.kind == MinecraftPlugin::Refusal::Kind::NotCopied)
                message = ModTextKeys::NotCopied;
            else if (auto* result = ResultPage(windows))
                result->ShowFailure(InstallFailure::NotOpened);
            windows.ShowUniversalMessage(std::string(message));
        });
}

void InstallFlow::OnInstallManuallyButtonClick(int modId, const platform::Object* owner)
{
    soundsManager.PlayClick();
    ModDescription md = appCore.GetModDescription(modId);
    std::string saveName;
    try {
        saveName = md.GetSaveName();
    } catch (const std::out_of_range& error) {
        // Nothing could be saved under no name: the person is told, and the automatic way stays open.
        platform::Log::Error("The add-on " + md.fileName + " cannot be saved: " + error.what());
        windowsManager.ShowUniversalMessage(std::string(ModTextKeys::NoSaveName));
        return;
    }
    platform::Log::Info(md.fileName + " " + saveName);
    windowsManager.ShowSavingPopup();
    engine.Jobs().Start(InstalModManuallyJob(bridge, appCore, md.fileName, saveName), owner);
}

platform::Job InstallFlow::InstalModManuallyJob(MinecraftPlugin& bridge, Core::AppCore& appCore, std::string fileName,
                                                std::string saveName)
{
    co_await platform::Wait::Seconds(0.1);
    bridge.AddModFromAppManually(fileName, saveName,
                                 [&appCore](const std::string& problem) { appCore.SavingRefusedAsDamaged(problem); });
}

} // namespace CoreV2::UI::InstallScreen
