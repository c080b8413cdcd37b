#include "app/ui/screens/InstallScreen/InstallFlow.h"

#include "app/core/AppCore.h"
#include "app/core/SoundsManager.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

#include <string>

namespace CoreV2::UI::InstallScreen {

InstallFlow::InstallFlow(platform::Engine& e, WindowsManager& w, Core::SoundsManager& s, Core::AppCore& a)
    : engine(e), windowsManager(w), soundsManager(s), appCore(a)
{
}

void InstallFlow::OnInstallAutoButtonClick(int modId, const platform::Object* owner)
{
    soundsManager.PlayClick();
    if (MinecraftPlugin::Instance(engine).CheckMcpeInstalled()) {
        windowsManager.ShowInstallModResultScreen();
        engine.Jobs().Start(InstallAutoJob(engine, windowsManager, appCore, modId), owner);
        return;
    }
    // The result page is not hidden here: that would pop the message's entry while the install page stays shown.
    windowsManager.ShowUniversalMessage(std::string(ModTextKeys::NotInstalled));
}

platform::Job InstallFlow::InstallAutoJob(platform::Engine& engine, WindowsManager& windowsManager,
                                          Core::AppCore& appCore, int modId)
{
    co_await platform::Wait::EndOfFrame();
    ModDescription entry = appCore.GetModDescription(modId);
    // The result page is already up: a failure must not be left looking like success.
    MinecraftPlugin::Instance(engine).AddModFromApp(entry.fileName, [&windowsManager](const MinecraftPlugin::Refusal& refusal) {
        platform::Log::Error("The add-on could not be handed to the game: " + refusal.cause);
        windowsManager.ShowUniversalMessage(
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
