#pragma once

// The two ways of installing a mod from the install page: automatic (the game opens the copied file) and manual
// (the plugin saves it to public storage and reports later). Both check and copy the add-on on the background
// worker first. An automatic install opens the result page when the copy is handed over, or says with a message
// over the install page why it was not; a failure the opener reports later shows over the result page. A manual
// one whose copy failed ends like a failed save, and one whose add-on is damaged the same way but saying so.
// The install page's buttons run these handlers; the job of a manual install is tied to `owner` when one is given.
// UI thread only.

#include "platform/jobs/Job.h"

#include <string>

namespace platform {
class Engine;
class Object;
} // namespace platform

class MinecraftPlugin;
class WindowsManager;

namespace CoreV2::Core {
class AppCore;
class SoundsManager;
} // namespace CoreV2::Core

namespace CoreV2::UI::InstallScreen {

class InstallFlow {
public:
    InstallFlow(platform::Engine& engine, WindowsManager& windowsManager, Core::SoundsManager& soundsManager,
                Core::AppCore& appCore, MinecraftPlugin& bridge);

    void OnInstallAutoButtonClick(int modId);
    void OnInstallManuallyButtonClick(int modId, const platform::Object* owner);

private:
    // The jobs take what they use as arguments: they outlive the handler that started them.
    static platform::Job InstalModManuallyJob(MinecraftPlugin& bridge, Core::AppCore& appCore, std::string fileName,
                                              std::string saveName);

    platform::Engine& engine;
    WindowsManager& windowsManager;
    Core::SoundsManager& soundsManager;
    Core::AppCore& appCore;
    MinecraftPlugin& bridge;
};

} // namespace CoreV2::UI::InstallScreen
