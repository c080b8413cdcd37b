#include "app/ui/windows/BaseScreenControllerWithClose.h"

#include "app/ui/windows/BaseScreenViewWithClose.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"

#include <stdexcept>

namespace CoreV2::UI {

void BaseScreenControllerWithClose::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<BaseScreenViewWithClose>(*this);
}

void BaseScreenControllerWithClose::Awake()
{
    BaseScreenController::Awake();
    currentView = dynamic_cast<BaseScreenViewWithClose*>(view);
    if (!currentView)
        throw std::logic_error("The close controller on " + Owner().Path() +
                               " needs a view with a close button on the same object.");
}

void BaseScreenControllerWithClose::Enabled()
{
    Subscribe();
    if (currentView && currentView->CloseButton())
        currentView->CloseButton()->onClick.AddListener([this] { OnCloseEvent(); });
}

void BaseScreenControllerWithClose::Disabled()
{
    if (currentView && currentView->CloseButton())
        currentView->CloseButton()->onClick.RemoveAllListeners();
    Unsubscribe();
}

void BaseScreenControllerWithClose::OnCloseEvent() { GoBackAfterInterstitial(); }

void BaseScreenControllerWithClose::OnBackKey() { OnCloseEvent(); }

} // namespace CoreV2::UI
