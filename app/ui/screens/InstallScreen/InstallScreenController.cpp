#include "app/ui/screens/InstallScreen/InstallScreenController.h"

#include "app/core/AppCore.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/ui/screens/InstallScreen/InstallScreenViewBase.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"

#include <stdexcept>

namespace CoreV2::UI::InstallScreen {

void InstallScreenController::Visit(platform::Fields& f)
{
    InstallScreenBaseController::Visit(f);
    f.InjectRequired("appCore", appCore);
    f.InjectRequired("bridge", bridge);
}

void InstallScreenController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<InstallScreenView>(*this);
}

void InstallScreenController::Awake()
{
    InstallScreenBaseController::Awake();
    currentView = dynamic_cast<InstallScreenView*>(view);
    if (!currentView)
        throw std::logic_error("The install page on " + Owner().Path() + " needs an install page view.");
    if (!windowsManager || !soundsManager)
        throw std::logic_error("The install page on " + Owner().Path() +
                               " needs the windows manager and the sound manager injected.");
    flow.emplace(GetEngine(), *windowsManager, *soundsManager, *appCore, *bridge);
}

void InstallScreenController::Subscribe()
{
    InstallScreenBaseController::Subscribe();
    listeners.Add(currentView->InstallModButton(), [this] { OnInstallAutoButtonClick(); });
    listeners.Add(currentView->InstallModManuallyButton(), [this] { OnInstallManuallyButtonClick(); });
}

void InstallScreenController::Init(const PageConfig& cfg)
{
    InstallScreenBaseController::Init(cfg);
    modId = cfg.RequiredData<int>("id");
}

void InstallScreenController::OnBackKey()
{
    if (bridge->Preparing())
        return;
    InstallScreenBaseController::OnBackKey();
}

void InstallScreenController::OnInstallAutoButtonClick() { flow->OnInstallAutoButtonClick(modId); }

void InstallScreenController::OnInstallManuallyButtonClick() { flow->OnInstallManuallyButtonClick(modId, nullptr); }

} // namespace CoreV2::UI::InstallScreen
