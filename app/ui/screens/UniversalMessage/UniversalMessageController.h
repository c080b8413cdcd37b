#pragma once

// The popup that shows one localized text over the current page until its confirm button is tapped. Each Init
// replaces the text, looked up at once in the "Translations" table for the selected locale. UI thread only.

#include "app/ui/windows/BaseScreenController.h"
#include "app/ui/windows/Subscriptions.h"

namespace platform {
class Localization;
}

namespace CoreV2::UI::UniversalMessage {

class UniversalMessageView;

class UniversalMessageController : public BaseScreenController {
public:
    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;
    static constexpr const char* TextTable = "Translations";

    void Init(const PageConfig& cfg) override;
    void OnYesButtonClick();
    // The confirm button's way out.
    void OnBackKey() override;

protected:
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    platform::Localization* localization = nullptr;
    UniversalMessageView* currentView = nullptr;
    Subscriptions listeners;
};

} // namespace CoreV2::UI::UniversalMessage
