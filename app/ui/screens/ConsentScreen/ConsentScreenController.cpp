/*
 * Runs the consent page as two layers, text and toggles, and turns a deciding tap into a pair of
 * choices. Awake checks the view's widgets once so that the other methods can use them unguarded,
 * and Init takes the close callback and sets the toggles from the preferences. The deciding
 * buttons meet in StoreChoiceAndClose, while the back key closes the page by its own path and
 * writes nothing. Choices are read through the preferences but written through the ads manager.
 */
#include "app/ui/screens/ConsentScreen/ConsentScreenController.h"

#include "app/ads/AdsManager.h"
#include "app/core/StoredPreferences.h"
#include "app/ui/screens/ConsentScreen/ConsentScreenView.h"
#include "app/ui/utils/LinkOpening.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/opener/ContentOpener.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <stdexcept>

namespace CoreV2::UI::ConsentScreen {

void ConsentScreenController::Visit(platform::Fields& f)
{
    BaseScreenController::Visit(f);
    f.InjectRequired("prefs", prefs);
    // Optional: without it a policy link logs that it cannot open and says so over the page (see OpenLink).
    f.Inject("opener", opener);
}

void ConsentScreenController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<ConsentScreenView>(*this);
}

void ConsentScreenController::Awake()
{
    BaseScreenController::Awake();
    currentView = dynamic_cast<ConsentScreenView*>(view);
    if (!currentView || !currentView->AdmobToggle() || !currentView->UnityAdsToggle() ||
        !currentView->SettingsButton() || !currentView->AcceptButton() || !currentView->AcceptAllButton() ||
        !currentView->RejectAllButton() || !currentView->AdmobPolicyButton() || !currentView->UnityPolicyButton() ||
        !currentView->MainSubPage() || !currentView->SettingsSubPage() || !currentView->SettingsTextHeader())
        throw std::logic_error("The consent page on " + Owner().Path() +
                               " needs a consent view with both toggles, its six buttons and both sub pages.");
}

// The text layer matches showToggles, which starts as false; the two must agree for the first
// settings tap to switch layers.
void ConsentScreenController::Start() { ShowConsentText(true); }

void ConsentScreenController::Init(const PageConfig& cfg)
{
    BaseScreenController::Init(cfg);
    auto found = cfg.CallbackData().find("onClose");
    // A page opened without "onClose" gets an empty callback, so one left from an earlier show
    // cannot run again.
    onClose = found != cfg.CallbackData().end() ? found->second : PageConfig::Callback{};
    ShowStoredChoices();
}

void ConsentScreenController::ShowStoredChoices()
{
    Core::StoredPreferences stored(*prefs);
    // Without reporting: showing a choice is not making one.
    currentView->AdmobToggle()->SetIsOnWithoutNotify(stored.IsPersonalizeAdmobAds());
    currentView->UnityAdsToggle()->SetIsOnWithoutNotify(stored.IsPersonalizeUnityAds());
}

void ConsentScreenController::Subscribe()
{
    // The base class subscribes first and unsubscribes last, so this page's listeners come and go
    // inside the base's own.
    BaseScreenController::Subscribe();
    listeners.Add(currentView->SettingsButton(), [this] { OnSettingsButtonClick(); });
    listeners.Add(currentView->AcceptButton(), [this] { OnAcceptButtonClick(); });
    listeners.Add(currentView->AcceptAllButton(), [this] { OnAcceptAllButtonClick(); });
    listeners.Add(currentView->RejectAllButton(), [this] { OnRejectAllButtonClick(); });
    listeners.Add(currentView->AdmobPolicyButton(), [this] { OnAdmobPolicyButtonClick(); });
    listeners.Add(currentView->UnityPolicyButton(), [this] { OnUnityPolicyButtonClick(); });
}

void ConsentScreenController::Unsubscribe()
{
    listeners.RemoveAll();
    BaseScreenController::Unsubscribe();
}

void ConsentScreenController::ShowConsentText(bool show)
{
    // One flag drives both layers, so they cannot show together. With true the text, accept all,
    // reject all and settings are on; with false the toggles' header, their sub page and the
    // accept button are.
    currentView->SettingsTextHeader()->SetActive(!show);
    currentView->MainSubPage()->SetActive(show);
    currentView->SettingsSubPage()->SetActive(!show);
    // Each layer has its own way to decide: the pair under the text, the save under the toggles.
    currentView->AcceptAllButton()->Owner().SetActive(show);
    currentView->RejectAllButton()->Owner().SetActive(show);
    currentView->SettingsButton()->Owner().SetActive(show);
    currentView->AcceptButton()->Owner().SetActive(!show);
}

void ConsentScreenController::ShowToggles()
{
    // The flag flips first and then picks the layer: from the initial false, a settings tap makes
    // it true and brings up the toggles.
    showToggles = !showToggles;
    if (showToggles) {
        ShowConsentText(false);
        return;
    }
    currentView->SettingsTextHeader()->SetActive(false);
    ShowConsentText(true);
}

void ConsentScreenController::OnSettingsButtonClick()
{
    PlayClick();
    ShowToggles();
}

void ConsentScreenController::OnAcceptButtonClick()
{
    PlayClick();
    // The toggles are read at the tap, so what is stored is what they show at that moment.
    StoreChoiceAndClose(currentView->AdmobToggle()->IsOn(), currentView->UnityAdsToggle()->IsOn());
}

void ConsentScreenController::OnAcceptAllButtonClick()
{
    PlayClick();
    StoreChoiceAndClose(true, true);
}

void ConsentScreenController::OnRejectAllButtonClick()
{
    PlayClick();
    StoreChoiceAndClose(false, false);
}

void ConsentScreenController::StoreChoiceAndClose(bool personalizeAdmob, bool personalizeUnity)
{
    if (adsManager) {
        // Both choices are handed over before the page hides and onClose runs, so whatever the
        // callback starts finds them set.
        adsManager->SetIsPersonalizeAdmobAds(personalizeAdmob);
        adsManager->SetIsPersonalizeUnityAds(personalizeUnity);
    }
    // The page is hidden before the callback, so anything the callback opens comes after this page
    // has gone. The message about an unsaved choice is asked for last, after the callback's own
    // work.
    Windows().HideConsentPage();
    if (onClose)
        onClose();
    // A choice that did not reach the disk is asked for again at the next start: the person is told why.
    if (prefs->HasUnsavedChanges())
        Windows().ShowUniversalMessage(std::string(ChoiceNotStoredKey));
}

void ConsentScreenController::OnBackKey()
{
    // Without the ads manager there is no telling whether a choice was ever made, so the key does
    // nothing then either.
    if (!adsManager || adsManager->NeedShowConsent())
        return;
    PlayClick();
    // Toggles moved but not saved are dropped here; the next Init sets them from the stored
    // choices again.
    Windows().HideConsentPage();
    if (onClose)
        onClose();
}

void ConsentScreenController::OnAdmobPolicyButtonClick()
{
    PlayClick();
    OpenUrl(AdmobPolicyUrl);
}

void ConsentScreenController::OnUnityPolicyButtonClick()
{
    PlayClick();
    OpenUrl(UnityPolicyUrl);
}

// Both policy buttons end here; the opener is passed on even when it is null, and the windows
// manager goes along for the message.
void ConsentScreenController::OpenUrl(std::string_view url) { Utils::OpenLink(*this, opener, windowsManager, url); }

} // namespace CoreV2::UI::ConsentScreen
