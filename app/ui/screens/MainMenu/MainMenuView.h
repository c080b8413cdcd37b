#pragma once

// The main menu's four buttons.

#include "app/ui/windows/BaseScreenView.h"

namespace platform {
class Button;
}

namespace CoreV2::UI::MainMenu {

class MainMenuView : public BaseScreenView {
public:
    void Visit(platform::Fields& f) override;

    platform::Button* ModsButton() const { return modsButton; }
    platform::Button* InstructionsButton() const { return instructionsButton; }
    platform::Button* PrivacyButton() const { return privacyButton; }
    platform::Button* SettingsButton() const { return settingsButton; }

private:
    platform::Button* modsButton = nullptr;
    platform::Button* instructionsButton = nullptr;
    platform::Button* privacyButton = nullptr;
    platform::Button* settingsButton = nullptr;
};

} // namespace CoreV2::UI::MainMenu
