#include "app/ui/screens/HelpScreen/HelpScreenController.h"

#include "app/ui/screens/HelpScreen/HelpScreenView.h"
#include "app/ui/windows/WindowsManager.h"

namespace CoreV2::UI::HelpScreen {

void HelpScreenController::Awake()
{
    BaseScreenControllerWithClose::Awake();
    // Unset for a view of another type: the page then keeps only its close path.
    currentView = dynamic_cast<HelpScreenView*>(view);
}

void HelpScreenController::Subscribe()
{
    BaseScreenControllerWithClose::Subscribe();
    if (currentView)
        listeners.Add(currentView->PolicyBtn(), [this] { OnPolicyButtonClick(); });
}

void HelpScreenController::Unsubscribe()
{
    listeners.RemoveAll();
    BaseScreenControllerWithClose::Unsubscribe();
}

void HelpScreenController::OnPolicyButtonClick()
{
    PlayClick();
    Windows().ShowPolicyScreen();
}

} // namespace CoreV2::UI::HelpScreen
