#pragma once

// The consent page: personalised ads allowed or refused per network. The text's layer offers accept all and reject
// all side by side; the settings button switches to the toggles, whose accept button saves what they show. Only
// these three buttons store a choice (through the ads manager), then hide the page and run "onClose": a toggle
// alone stores nothing. Every show sets the toggles, without reporting a change, from the stored choices (off when
// none is stored), so saving never stores a consent the user did not give. The page opens on the consent text, and
// the sub page shown survives a hide. UI thread only.

#include "app/ui/windows/BaseScreenController.h"
#include "app/ui/windows/PageConfig.h"
#include "app/ui/windows/Subscriptions.h"

#include <string_view>

namespace platform {
class Button;
class ContentOpener;
class PreferencesStore;
class Toggle;
} // namespace platform

namespace CoreV2::UI::ConsentScreen {

class ConsentScreenView;

class ConsentScreenController : public BaseScreenController {
public:
    static constexpr std::string_view AdmobPolicyUrl = "https://support.google.com/admob/answer/6128543?hl=en";
    static constexpr std::string_view UnityPolicyUrl = "https://unity.com/legal/privacy-policy";
    // The message after an accept whose choices could not be written to the preferences file.
    static constexpr std::string_view ChoiceNotStoredKey = "msg_choice_not_stored";

    void Visit(platform::Fields& f) override;
    void Init(const PageConfig& cfg) override;
    // The back key closes the page without storing anything once a choice is stored; before the first choice it
    // does nothing, whatever was touched, so the question cannot be skipped.
    void OnBackKey() override;

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void Start() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void ShowConsentText(bool show);
    void ShowToggles();
    void OnSettingsButtonClick();
    void OnAcceptButtonClick();
    void OnAcceptAllButtonClick();
    void OnRejectAllButtonClick();
    void StoreChoiceAndClose(bool personalizeAdmob, bool personalizeUnity);
    void OnAdmobPolicyButtonClick();
    void OnUnityPolicyButtonClick();
    void ShowStoredChoices();
    void OpenUrl(std::string_view url);

    platform::PreferencesStore* prefs = nullptr;
    platform::ContentOpener* opener = nullptr;
    ConsentScreenView* currentView = nullptr;
    PageConfig::Callback onClose;
    bool showToggles = false;
    Subscriptions listeners;
};

} // namespace CoreV2::UI::ConsentScreen
