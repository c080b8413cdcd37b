#pragma once

// Shows which game versions one mod supports (page data "id"), as the localized text "versions_<id + 1>" (an online
// entry: "supported_versions" with the index's versions), and
// leads to the instruction page. Every Init replaces the text; coming back from the instructions keeps it, in the
// language selected meanwhile. UI thread only.

#include "app/ui/windows/BaseScreenControllerWithClose.h"
#include "app/ui/windows/Subscriptions.h"

class Catalogue;

namespace platform {
class Localization;
}

namespace CoreV2::UI::VersionsPopup {

class VersionsPopupView;

class VersionsPopupController : public BaseScreenControllerWithHeader {
public:
    void Visit(platform::Fields& f) override;
    void Init(const PageConfig& cfg) override;

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnInstructionButtonClick();

    VersionsPopupView* currentView = nullptr;
    Catalogue* catalogue = nullptr;
    platform::Localization* localization = nullptr;
    Subscriptions listeners;
};

} // namespace CoreV2::UI::VersionsPopup
