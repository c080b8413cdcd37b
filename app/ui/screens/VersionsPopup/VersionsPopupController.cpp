#include "app/ui/screens/VersionsPopup/VersionsPopupController.h"

#include "app/catalogue/Catalogue.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/screens/VersionsPopup/VersionsPopupView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/localization/Localization.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"

#include <stdexcept>

namespace CoreV2::UI::VersionsPopup {

void VersionsPopupController::Visit(platform::Fields& f)
{
    BaseScreenControllerWithHeader::Visit(f);
    f.InjectRequired("localization", localization);
    // Optional: without an online catalogue every id is a built-in one.
    f.Inject("catalogue", catalogue);
}

void VersionsPopupController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<VersionsPopupView>(*this);
}

void VersionsPopupController::Awake()
{
    BaseScreenControllerWithHeader::Awake();
    currentView = dynamic_cast<VersionsPopupView*>(view);
    if (!currentView)
        throw std::logic_error("The versions popup on " + Owner().Path() +
                               " needs a versions view on the same object.");
}

void VersionsPopupController::Subscribe()
{
    BaseScreenControllerWithHeader::Subscribe();
    listeners.Add(currentView->InstructionButton(), [this] { OnInstructionButtonClick(); });
    listeners.Add(currentView->BackdropButton(), [this] { OnCloseEvent(); });
}

void VersionsPopupController::Unsubscribe()
{
    listeners.RemoveAll();
    BaseScreenControllerWithHeader::Unsubscribe();
}

void VersionsPopupController::Init(const PageConfig& cfg)
{
    BaseScreenControllerWithHeader::Init(cfg);
    int id = cfg.RequiredData<int>("id");
    // A key rather than a text: a language chosen while this page is beneath others shows when it comes back.
    if (auto* text = currentView->VersionsText()) {
        if (auto* localized = text->Owner().GetComponent<platform::LocalizedLabel>()) {
            if (catalogue && catalogue->IsOnline(id)) {
                localized->SetArgument("versions", catalogue->TextsFor(id, *localization).versions);
                localized->SetKey(std::string(ModTextKeys::SupportedVersions));
            } else {
                localized->SetKey(ModTextKeys::Versions(id));
            }
        }
    }
}

void VersionsPopupController::OnInstructionButtonClick()
{
    PlayClick();
    Windows().ShowInstructionScreen();
}

} // namespace CoreV2::UI::VersionsPopup
