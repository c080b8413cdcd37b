#pragma once

// What both install pages do: back (click, a paced interstitial, then one page back at the end of a frame; a
// second tap while going back does nothing) and rate-us (the store's review prompt). UI thread only.

#include "app/ui/windows/BaseScreenController.h"
#include "app/ui/windows/Subscriptions.h"

namespace CoreV2::UI::InstallScreen {

class InstallScreenViewBase;

class InstallScreenBaseController : public BaseScreenController {
public:
    // The back key leaves as the back button does.
    void OnBackKey() override;

protected:
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnBackButtonClick();
    void OnRateUsButtonClick();

    // The page's subscriptions: subclasses add theirs after the base's, and the base's Unsubscribe removes them all.
    Subscriptions listeners;

private:
    InstallScreenViewBase* currentView = nullptr;
};

} // namespace CoreV2::UI::InstallScreen
