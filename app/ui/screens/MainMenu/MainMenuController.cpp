#include "app/ui/screens/MainMenu/MainMenuController.h"

#include "app/ui/screens/MainMenu/MainMenuView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/task/AppTask.h"
#include "platform/ui/Button.h"

#include <stdexcept>

namespace CoreV2::UI::MainMenu {

void MainMenuController::Visit(platform::Fields& f)
{
    BaseScreenController::Visit(f);
    // Optional: without it the back key on the menu logs that the app cannot move to the background.
    f.Inject("task", task);
}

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
    listeners.Add(currentView->ModsButton(), [this] { OnModsButtonClick(); });
    listeners.Add(currentView->InstructionsButton(), [this] { OnInstructionsButtonClick(); });
    listeners.Add(currentView->PrivacyButton(), [this] { OnPrivacyButtonClick(); });
    listeners.Add(currentView->SettingsButton(), [this] { OnSettingsButtonClick(); });
}

void MainMenuController::Unsubscribe()
{
    listeners.RemoveAll();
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
    // The menu is the app's first page wherever the stack has been: what lies beneath it is the road already
    // taken (an install that came back to the menu), which no page offers to walk into again.
    if (task)
        task->MoveToBack();
    else
        platform::Log::Warning("The app cannot move to the background: this run has no app task.");
}

} // namespace CoreV2::UI::MainMenu
