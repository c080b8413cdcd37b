#include "app/ui/screens/PrivacyScreen/PrivacyScreenController.h"

#include "app/ui/screens/PrivacyScreen/PrivacyScreenView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/ScrollRect.h"

#include <stdexcept>

namespace CoreV2::UI::PrivacyScreen {

void PrivacyScreenController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<PrivacyScreenView>(*this);
}

void PrivacyScreenController::Awake()
{
    BaseScreenControllerWithHeader::Awake();
    currentView = dynamic_cast<PrivacyScreenView*>(view);
    if (!currentView || !currentView->AcceptButton() || !currentView->DescriptionScrollRect() ||
        !currentView->ContentFitter())
        throw std::logic_error("The privacy page on " + Owner().Path() +
                               " needs a privacy view with its scroll view, content fitter and accept button.");
    if (currentView->PublisherContact().empty())
        throw std::logic_error("The privacy page on " + Owner().Path() +
                               " names no publisher contact: set publisherContact on its view.");
    currentView->PolicyText()->SetArgument("contact", currentView->PublisherContact());
}

void PrivacyScreenController::Subscribe()
{
    BaseScreenControllerWithHeader::Subscribe();
    listeners.Add(currentView->AcceptButton(), [this] { OnAcceptButtonClick(); });
}

void PrivacyScreenController::Unsubscribe()
{
    listeners.RemoveAll();
    BaseScreenControllerWithHeader::Unsubscribe();
}

void PrivacyScreenController::Init(const PageConfig& cfg)
{
    BaseScreenControllerWithHeader::Init(cfg);
    UpdateLayout();
}

void PrivacyScreenController::UpdateLayout() { StartJob(UpdateLayoutInternal()); }

platform::Job PrivacyScreenController::UpdateLayoutInternal()
{
    currentView->ContentFitter()->SetEnabled(false);
    co_await platform::Wait::EndOfFrame();
    currentView->ContentFitter()->SetEnabled(true);
    currentView->DescriptionScrollRect()->SetVerticalNormalizedPosition(1.0f);
}

void PrivacyScreenController::OnAcceptButtonClick()
{
    PlayClick();
    Windows().ShowMainScreen();
}

} // namespace CoreV2::UI::PrivacyScreen
