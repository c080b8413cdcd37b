#include "app/ui/screens/InstallScreen/InstallScreenBaseController.h"

#include "app/core/ReviewRequester.h"
#include "app/ui/screens/InstallScreen/InstallScreenViewBase.h"
#include "platform/runtime/GameObject.h"

#include <stdexcept>

namespace CoreV2::UI::InstallScreen {

void InstallScreenBaseController::Awake()
{
    BaseScreenController::Awake();
    currentView = dynamic_cast<InstallScreenViewBase*>(view);
    if (!currentView)
        throw std::logic_error("The install page on " + Owner().Path() + " needs an install view on the same object.");
}

void InstallScreenBaseController::Subscribe()
{
    BaseScreenController::Subscribe();
    listeners.Add(currentView->BackButton(), [this] { OnBackButtonClick(); });
    listeners.Add(currentView->RateUsButton(), [this] { OnRateUsButtonClick(); });
}

void InstallScreenBaseController::Unsubscribe()
{
    listeners.RemoveAll();
    BaseScreenController::Unsubscribe();
}

void InstallScreenBaseController::OnBackKey() { OnBackButtonClick(); }

void InstallScreenBaseController::OnBackButtonClick() { GoBackAfterInterstitial(); }

void InstallScreenBaseController::OnRateUsButtonClick()
{
    PlayClick();
    Core::Reviewer::ReviewRequester::RequestReview();
}

} // namespace CoreV2::UI::InstallScreen
