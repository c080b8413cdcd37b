#pragma once

// The consent page's widgets: the main sub page with the consent text and its accept-all and reject-all buttons, the
// settings sub page with one toggle per ad network, its header and the accept button that saves the toggles, the
// button that switches between them, and the two networks' policy buttons.
// The page wants the banner, as the base view does by default.

#include "app/ui/windows/BaseScreenView.h"

namespace platform {
class Button;
class GameObject;
class Toggle;
} // namespace platform

namespace CoreV2::UI::ConsentScreen {

class ConsentScreenView : public BaseScreenView {
public:
    void Visit(platform::Fields& f) override;

    platform::Toggle* AdmobToggle() const { return admobToggle; }
    platform::Toggle* UnityAdsToggle() const { return unityAdsToggle; }
    platform::Button* SettingsButton() const { return settingsButton; }
    platform::Button* AcceptButton() const { return acceptButton; }
    platform::Button* AcceptAllButton() const { return acceptAllButton; }
    platform::Button* RejectAllButton() const { return rejectAllButton; }
    platform::Button* AdmobPolicyButton() const { return admobPolicyButton; }
    platform::Button* UnityPolicyButton() const { return unityPolicyButton; }
    platform::GameObject* MainSubPage() const { return mainSubPage; }
    platform::GameObject* SettingsSubPage() const { return settingsSubPage; }
    platform::GameObject* SettingsTextHeader() const { return settingsTextHeader; }

private:
    platform::Toggle* admobToggle = nullptr;
    platform::Toggle* unityAdsToggle = nullptr;
    platform::Button* settingsButton = nullptr;
    platform::Button* acceptButton = nullptr;
    platform::Button* acceptAllButton = nullptr;
    platform::Button* rejectAllButton = nullptr;
    platform::Button* admobPolicyButton = nullptr;
    platform::Button* unityPolicyButton = nullptr;
    platform::GameObject* mainSubPage = nullptr;
    platform::GameObject* settingsSubPage = nullptr;
    platform::GameObject* settingsTextHeader = nullptr;
};

} // namespace CoreV2::UI::ConsentScreen
