#pragma once

// The root of navigation: each of the four buttons clicks and opens its page in place of the menu; the menu comes
// back when that page goes back. It has no control to leave it; the back key sends the app to the background, also
// when the menu was opened again over other pages (the install road's end). UI thread only.

#include "app/ui/windows/BaseScreenController.h"
#include "app/ui/windows/Subscriptions.h"

namespace platform {
class AppTask;
class Button;
} // namespace platform

namespace CoreV2::UI::MainMenu {

class MainMenuView;

class MainMenuController : public BaseScreenController {
public:
    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;
    void OnModsButtonClick();
    void OnInstructionsButtonClick();
    void OnPrivacyButtonClick();
    void OnSettingsButtonClick();
    void OnBackKey() override;

protected:
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    platform::AppTask* task = nullptr;
    MainMenuView* currentView = nullptr;
    Subscriptions listeners;
};

} // namespace CoreV2::UI::MainMenu
