#pragma once

// The instruction page: static instructions from its template, the close path, and the privacy policy in its
// place. It reads nothing from its configuration. UI thread only.

#include "app/ui/windows/BaseScreenControllerWithClose.h"
#include "app/ui/windows/Subscriptions.h"

namespace CoreV2::UI::HelpScreen {

class HelpScreenView;

class HelpScreenController : public BaseScreenControllerWithClose {
protected:
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnPolicyButtonClick();

    HelpScreenView* currentView = nullptr;
    Subscriptions listeners;
};

} // namespace CoreV2::UI::HelpScreen
