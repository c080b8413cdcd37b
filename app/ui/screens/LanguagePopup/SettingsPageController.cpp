#include "app/ui/screens/LanguagePopup/SettingsPageController.h"

#include "app/core/SoundsManager.h"
#include "app/core/StoredPreferences.h"
#include "app/ui/screens/LanguagePopup/SettingsPageView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/localization/Localization.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"

#include <stdexcept>

namespace CoreV2::UI::LanguagePopup {

void SettingsPageController::Visit(platform::Fields& f)
{
    BaseScreenControllerWithClose::Visit(f);
    f.InjectRequired("localization", localization);
    f.InjectRequired("prefs", prefs);
}

void SettingsPageController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<SettingsPageView>(*this);
}

void SettingsPageController::Awake()
{
    BaseScreenControllerWithClose::Awake();
    currentView = dynamic_cast<SettingsPageView*>(view);
    if (!currentView || !currentView->ScrollSnap() || !currentView->SoundButton())
        throw std::logic_error("The settings page on " + Owner().Path() +
                               " needs a settings view with a language carousel and a sound toggle.");
}

void SettingsPageController::Subscribe()
{
    BaseScreenControllerWithClose::Subscribe();
    listeners.Add(&currentView->ScrollSnap()->onPanelCentered,
                  [this](int newPanel, int oldPanel) { OnPanelCentered(newPanel, oldPanel); });
    listeners.Add(&currentView->SoundButton()->onValueChanged, [this](bool on) { OnSoundButtonClick(on); });
    listeners.Add(currentView->NextButton(), [this] { OnNextLangButtonClick(); });
    listeners.Add(currentView->PrevButton(), [this] { OnPrevLangButtonClick(); });
    listeners.Add(currentView->PolicyButton(), [this] { OnPolicyButtonClick(); });
    listeners.Add(currentView->ConsentButton(), [this] { OnConsentButtonClick(); });
}

void SettingsPageController::Unsubscribe()
{
    listeners.RemoveAll();
    BaseScreenControllerWithClose::Unsubscribe();
}

void SettingsPageController::Init(const PageConfig& cfg)
{
    BaseScreenControllerWithClose::Init(cfg);
    availableLocales = localization->AvailableLocales();
    int children = ChildCount();
    if (children != static_cast<int>(availableLocales.size())) {
        platform::Log::Exception("Language scroll snap child count not equals lang codes count -> " +
                                 std::to_string(children) + " " + std::to_string(availableLocales.size()));
    }
    // The toggle reports a change, and the subscribed handler sets the same flag again.
    currentView->SoundButton()->SetIsOn(soundsManager && soundsManager->IsSoundOn());
    StartJob(WaitInitJob());
}

platform::Job SettingsPageController::WaitInitJob()
{
    // The carousel sets itself up in the frame it is shown before it is told where to go.
    co_await platform::Wait::NextFrame();
    UpdatePopup();
}

void SettingsPageController::UpdatePopup()
{
    if (availableLocales.empty()) {
        platform::Log::Error("The settings page has no languages to show.");
        return;
    }
    const auto& selected = localization->SelectedLocale();
    for (size_t i = 0; i < availableLocales.size(); ++i) {
        if (selected && availableLocales[i] == *selected) {
            currentView->ScrollSnap()->GoToPanel(static_cast<int>(i));
            currLocaleId = static_cast<std::int32_t>(i);
            ResetButtons();
            return;
        }
    }
    platform::Log::Warning("Unknown lang code -> " + (selected ? selected->code : std::string("(none)")) +
                           "\nResetting to default");
    currentView->ScrollSnap()->GoToPanel(0);
    LangButtonClick(availableLocales[0]);
    currLocaleId = 0;
    ResetButtons();
}

void SettingsPageController::OnPanelCentered(int newPanelID, int /*oldPanelID*/)
{
    currLocaleId = newPanelID;
    if (newPanelID < 0 || newPanelID >= static_cast<int>(availableLocales.size()))
        return;
    LangButtonClick(availableLocales[static_cast<size_t>(newPanelID)]);
    ResetButtons();
}

void SettingsPageController::LangButtonClick(const platform::Locale& locale)
{
    PlayClick();
    localization->SetSelectedLocale(locale);
    if (!localization->SelectedLocale()) {
        platform::Log::Error("The language " + locale.code + " could not be stored.");
        return;
    }
    Core::StoredPreferences(*prefs).SetLocaleCode(localization->SelectedLocale()->code);
}

void SettingsPageController::ResetButtons()
{
    platform::Button* next = currentView->NextButton();
    platform::Button* prev = currentView->PrevButton();
    if (next)
        next->SetInteractable(true);
    if (prev)
        prev->SetInteractable(true);
    if (currLocaleId == ChildCount() - 1) {
        if (next)
            next->SetInteractable(false);
        return;
    }
    if (currLocaleId == 0 && prev)
        prev->SetInteractable(false);
}

void SettingsPageController::OnNextLangButtonClick()
{
    if (currLocaleId + 1 > ChildCount() - 1)
        return;
    ++currLocaleId;
    currentView->ScrollSnap()->GoToPanel(currLocaleId);
}

void SettingsPageController::OnPrevLangButtonClick()
{
    if (currLocaleId - 1 < 0)
        return;
    --currLocaleId;
    currentView->ScrollSnap()->GoToPanel(currLocaleId);
}

void SettingsPageController::OnSoundButtonClick(bool isOn)
{
    if (soundsManager)
        soundsManager->SetIsSoundOn(isOn);
    // Stored beside the level, which stays as it is: a silent level switched on is still silent.
    Core::StoredPreferences(*prefs).SetSoundOn(isOn);
    PlayClick();
}

void SettingsPageController::OnPolicyButtonClick()
{
    PlayClick();
    Windows().ShowPolicyScreen();
}

void SettingsPageController::OnConsentButtonClick()
{
    PlayClick();
    // The consent page takes this page's place; accepting hides it and brings this page back as it was left.
    platform::Weak<platform::GameObject> self(&Owner());
    Windows().ShowConsentPage([self] {
        if (auto* page = self.Get())
            page->SetActive(true);
    });
}

int SettingsPageController::ChildCount() const
{
    auto* content = currentView->ScrollSnap()->content;
    return content ? static_cast<int>(content->Owner().ChildCount()) : 0;
}

} // namespace CoreV2::UI::LanguagePopup
