#include "app/ui/screens/UniversalMessage/UniversalMessageController.h"

#include "app/ui/screens/UniversalMessage/UniversalMessageView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/localization/Localization.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <stdexcept>
#include <string>

namespace CoreV2::UI::UniversalMessage {

void UniversalMessageController::Visit(platform::Fields& f)
{
    BaseScreenController::Visit(f);
    f.InjectRequired("localization", localization);
}

void UniversalMessageController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<UniversalMessageView>(*this);
}

void UniversalMessageController::Awake()
{
    BaseScreenController::Awake();
    currentView = dynamic_cast<UniversalMessageView*>(view);
    if (!currentView || !currentView->MessageText() || !currentView->YesButton())
        throw std::logic_error("The message page on " + Owner().Path() +
                               " needs a message view with its text and confirm button.");
}

void UniversalMessageController::Subscribe()
{
    BaseScreenController::Subscribe();
    listeners.Add(currentView->YesButton(), [this] { OnYesButtonClick(); });
}

void UniversalMessageController::Unsubscribe()
{
    listeners.RemoveAll();
    BaseScreenController::Unsubscribe();
}

void UniversalMessageController::Init(const PageConfig& cfg)
{
    BaseScreenController::Init(cfg);
    auto key = cfg.RequiredData<std::string>("locKey");
    if (currentView && currentView->MessageText())
        currentView->MessageText()->SetText(localization->GetString(TextTable, key));
}

void UniversalMessageController::OnYesButtonClick()
{
    PlayClick();
    Windows().HideWindow(PageType::Message);
}

void UniversalMessageController::OnBackKey() { OnYesButtonClick(); }

} // namespace CoreV2::UI::UniversalMessage
