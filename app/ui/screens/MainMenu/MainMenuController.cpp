#include "app/ui/screens/MainMenu/MainMenuController.h"

#include "app/ui/screens/MainMenu/MainMenuView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/task/AppTask.h"
#include "platform/ui/Button.h"

#include <stdexcept>

namespace CoreV2::UI::MainMenu {

void MainMenuController::CheckNeeds(const platform::Needs& need) const { need.OnSameObject<MainMenuView>(*this); }

void MainMenuController::Awake()
{
    BaseScreenController::Awake();
    currentView = dynamic_cast<MainMenuView*>(view);
    if (!currentView)
        throw std::logic_error("The main menu on " + Owner().Path() + " needs a main menu view on the same object.");
}

void MainMenuController::Subscribe()
{
    BaseScreenController::Subscribe();
    if (!currentView)
        return;
    auto subscribe = [](platform::Button* button, auto handler) {
        return std::pair{button, button ? button->onClick.AddListener(handler) : 0};
    };
    listeners = {
        subscribe(currentView->ModsButton(), [this] { OnModsButtonClick(); }),
        subscribe(currentView->InstructionsButton(), [this] { OnInstructionsButtonClick(); }),
        subscribe(currentView->PrivacyButton(), [this] { OnPrivacyButtonClick(); }),
        subscribe(currentView->SettingsButton(), [this] { OnSettingsButtonClick(); }),
    };
}

void MainMenuController::Unsubscribe()
{
    for (auto& [button, id] : listeners) {
        if (button)
            button->onClick.RemoveListener(id);
    }
    listeners = {};
    BaseScreenController::Unsubscribe();
}

void MainMenuController::OnModsButtonClick()
{
    PlayClick();
    Windows().ShowModsScreen();
}

void MainMenuController::OnInstructionsButtonClick()
{
    PlayClick();
    Windows().ShowInstructionScreen();
}

void MainMenuController::OnPrivacyButtonClick()
{
    PlayClick();
    Windows().ShowPolicyScreen();
}

void MainMenuController::OnSettingsButtonClick()
{
    PlayClick();
    Windows().ShowSettingsPopup();
}

void MainMenuController::OnBackKey()
{
    if (Windows().PagesStack().size() > 1) {
        // Guarded like a close: a second press before the step has run goes nowhere further.
        if (BeginGoingBack())
            HandOverGoBack()();
        return;
    }
    if (auto* task = GetEngine().GetService<platform::AppTask>())
        task->MoveToBack();
    else
        platform::Log::Warning("The app cannot move to the background: this run has no app task.");
}

} // namespace CoreV2::UI::MainMenu
