#include "app/ui/screens/InstallScreen/InstallFlow.h"

#include "app/core/AppCore.h"
#include "app/core/SoundsManager.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

#include <string>
#include <vector>

namespace CoreV2::UI::InstallScreen {

InstallFlow::InstallFlow(platform::Engine& e, WindowsManager& w, Core::SoundsManager& s, Core::AppCore& a)
    : engine(e), windowsManager(w), soundsManager(s), appCore(a)
{
}

void InstallFlow::OnInstallAutoButtonClick(int modId)
{
    soundsManager.PlayClick();
    MinecraftPlugin& bridge = MinecraftPlugin::Instance(engine);
    // A second tap before the progress panel covers the page would prepare the same add-on twice.
    if (bridge.Preparing())
        return;
    if (!bridge.CheckMcpeInstalled()) {
        windowsManager.ShowUniversalMessage(std::string(ModTextKeys::NotInstalled));
        return;
    }
    // The result page opens once the copy is ready to be handed over, so a refusal never shows beneath a page that
    // reads as success.
    WindowsManager& windows = windowsManager;
    bridge.AddModFromApp(
        appCore.GetModDescription(modId).fileName,
        [&windows](const std::vector<std::string>& alsoNeeds) { windows.ShowInstallModResultScreen({}, alsoNeeds); },
        [&windows](const MinecraftPlugin::Refusal& refusal) {
            platform::Log::Error("The add-on could not be handed to the game: " + refusal.cause);
            windows.ShowUniversalMessage(
                std::string(refusal.damaged ? ModTextKeys::AddonDamaged : ModTextKeys::NotHandedOver));
        });
}

void InstallFlow::OnInstallManuallyButtonClick(int modId, const platform::Object* owner)
{
    soundsManager.PlayClick();
    ModDescription md = appCore.GetModDescription(modId);
    std::string saveName = md.GetSaveName();
    platform::Log::Info(md.fileName + " " + saveName);
    windowsManager.ShowSavingPopup();
    engine.Jobs().Start(InstalModManuallyJob(engine, appCore, md.fileName, saveName), owner);
}

platform::Job InstallFlow::InstalModManuallyJob(platform::Engine& engine, Core::AppCore& appCore, std::string fileName,
                                                std::string saveName)
{
    co_await platform::Wait::Seconds(0.1);
    MinecraftPlugin::Instance(engine).AddModFromAppManually(
        fileName, saveName, [&appCore](const std::string& problem) { appCore.SavingRefusedAsDamaged(problem); });
}

} // namespace CoreV2::UI::InstallScreen
