#pragma once

// The privacy page. Every show measures the policy text afresh and scrolls it back to its top at the end of that
// frame, wherever an earlier visit left it. Accept records nothing: it clicks and opens the main menu in this
// page's place. UI thread only.

#include "app/ui/windows/BaseScreenControllerWithClose.h"
#include "app/ui/windows/Subscriptions.h"

namespace CoreV2::UI::PrivacyScreen {

class PrivacyScreenView;

class PrivacyScreenController : public BaseScreenControllerWithHeader {
public:
    void Init(const PageConfig& cfg) override;

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnAcceptButtonClick();
    void UpdateLayout();
    platform::Job UpdateLayoutInternal();

    PrivacyScreenView* currentView = nullptr;
    Subscriptions listeners;
};

} // namespace CoreV2::UI::PrivacyScreen
