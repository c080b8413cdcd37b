#pragma once

// The settings page. A language takes effect the moment its carousel item is centred, by a swipe or by the next and
// previous buttons: it becomes the selected locale, every visible text relabels in that frame, and its code is
// stored under "locale" at once. Each show re-reads the locale list, sets the sound toggle from the sound manager
// and, a frame later, centres the carousel on the selected language (the first one, applied and stored, when the
// selection is not listed). The sound toggle switches the click sound and stores the switch under "soundOn" at once,
// leaving the stored level alone. The consent button opens the consent page, which comes back to this page when
// accepted. UI thread only.
// NOTE: the centred item is not moved to the end of its parent's children to draw it above its neighbours: the
// carousel's panels are its content's children in child order, so that would move the item to the last place and
// renumber the panels after it, and the template's items never overlap (440 units wide, 470 apart). Nothing reorders
// them, so the content's children are the panel-to-item list and no copy of it is kept.

#include "app/ui/windows/BaseScreenControllerWithClose.h"
#include "app/ui/windows/Subscriptions.h"
#include "platform/localization/Locale.h"

#include <cstdint>
#include <vector>

namespace platform {
class Button;
class Localization;
class PreferencesStore;
} // namespace platform

namespace CoreV2::UI::LanguagePopup {

class SettingsPageView;

class SettingsPageController : public BaseScreenControllerWithClose {
public:
    void Visit(platform::Fields& f) override;
    void Init(const PageConfig& cfg) override;

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnPanelCentered(int newPanelID, int oldPanelID);
    void LangButtonClick(const platform::Locale& locale);
    void UpdatePopup();
    void ResetButtons();
    void OnNextLangButtonClick();
    void OnPrevLangButtonClick();
    void OnSoundButtonClick(bool isOn);
    void OnPolicyButtonClick();
    void OnConsentButtonClick();
    platform::Job WaitInitJob();

    int ChildCount() const;

    platform::Localization* localization = nullptr;
    platform::PreferencesStore* prefs = nullptr;
    SettingsPageView* currentView = nullptr;
    std::vector<platform::Locale> availableLocales;
    std::int32_t currLocaleId = 0;

    Subscriptions listeners;
};

} // namespace CoreV2::UI::LanguagePopup
