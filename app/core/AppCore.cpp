/*
 * Looks up mods by id, works out their install state and ends a manual save on screen. An id the
 * catalogue knows as online is answered from the catalogue and any other from modDescriptions.
 * Install state is not cached here: each question goes to the bridge's record, found by the mod's
 * file name. Both callbacks given to the bridge lead to SetSavingResult, which drives
 * windowsManager; a damaged add-on goes to ShowSaveFailure directly.
 */
#include "app/core/AppCore.h"

#include "app/catalogue/Catalogue.h"
#include "app/core/SoundsManager.h"
#include "app/core/StoredPreferences.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/mods/ModDescriptionsSO.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/localization/Localization.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"

#include <utility>

namespace CoreV2::Core {

void AppCore::Visit(platform::Fields& f)
{
    f.Required("modDescriptions", modDescriptions);
    f.InjectRequired("windowsManager", windowsManager);
    f.InjectRequired("soundsManager", soundsManager);
    f.InjectRequired("bridge", bridge);
    f.InjectRequired("prefs", prefs);
    f.InjectRequired("localization", localization);
    // The one injected service that is not required. It may stay null, so code that uses it tests
    // it first and falls back to the built-in mods.
    f.Inject("catalogue", catalogue);
}

ModDescription AppCore::GetModDescription(int id) const
{
    if (catalogue && catalogue->IsOnline(id))
        return catalogue->Description(id);
    // The id is not range-checked here, so callers with an unchecked id test it first, as
    // IsModInstalledOrSaved does.
    return modDescriptions->GetByID(id);
}

std::optional<InstalledAddons::Way> AppCore::ModInstallWay(int id)
{
    if (const CatalogueEntry* online = catalogue ? catalogue->Online(id) : nullptr) {
        std::optional<InstalledAddons::Entry> entry = bridge->InstalledEntry(catalogue->Description(id).fileName);
        // A record of the same file name is not enough for an online add-on: its hash must equal
        // the catalogue's. With hash A recorded and hash B in the catalogue this gives none, while
        // ModUpdateAvailable gives true.
        if (!entry || entry->sha256 != online->File().sha256.Hex())
            return std::nullopt;
        return entry->way;
    }
    // Only built-in mods are left at this point, so the bound is their own count and not ModCount.
    // With 40 of them, ids 0 to 39 pass, while -1 and 40 give none.
    if (id < 0 || static_cast<size_t>(id) >= modDescriptions->Data().size())
        return std::nullopt;
    return bridge->InstalledWay(modDescriptions->GetByID(id).fileName);
}

bool AppCore::ModUpdateAvailable(int id)
{
    const CatalogueEntry* online = catalogue ? catalogue->Online(id) : nullptr;
    if (!online)
        return false;
    std::optional<InstalledAddons::Entry> entry = bridge->InstalledEntry(catalogue->Description(id).fileName);
    // Without a record there is nothing to update, so an add-on that was never installed gives
    // false.
    return entry && entry->sha256 != online->File().sha256.Hex();
}

bool AppCore::IsModInstalledOrSaved(int id) const
{
    // The range test comes first and short-circuits, so GetModDescription is not called with an id
    // outside the catalogue.
    return id >= 0 && id < ModCount() && bridge->InstalledEntry(GetModDescription(id).fileName).has_value();
}

SearchIdSet AppCore::InstalledOrSavedIds() const
{
    SearchIdSet ids;
    for (int id = 0; id < ModCount(); ++id) {
        // The loop stays inside the range that CatalogueId checks, so its none for an outside id
        // cannot occur at the dereference.
        if (IsModInstalledOrSaved(id))
            ids.insert(*CatalogueId(id));
    }
    return ids;
}

int AppCore::ModCount() const
{
    // With a catalogue the count covers its online entries too. Without one, valid ids end at the
    // last built-in mod.
    return catalogue ? catalogue->Count() : static_cast<int>(modDescriptions->Data().size());
}

std::optional<std::string> AppCore::CatalogueId(int id) const
{
    if (id < 0 || id >= ModCount())
        return std::nullopt;
    return catalogue ? catalogue->IdOf(id) : Catalogue::BuiltInId(modDescriptions->GetByID(id));
}

ModDescription AppCore::GetSubModDescription(int id) const { return modDescriptions->GetSubModByID(id); }

void AppCore::Start() { StartJob(StartupRoutine()); }

platform::Job AppCore::StartupRoutine()
{
    StoredPreferences preferences(*prefs);
    // Has to come before the reads below, so that they meet only values of the right type or
    // absent keys.
    preferences.DropUnusableValues();
    // The level goes first because SetSoundLevel overwrites the sound flag. With level 0.5 and a
    // stored switch of "false", the flag becomes true here and false below; in the other order the
    // sound would end up on.
    soundsManager->SetSoundLevel(preferences.SoundLevel());
    // The switch the user left, over the flag the level gives.
    if (auto on = preferences.SoundOn())
        soundsManager->SetIsSoundOn(*on);
    if (auto code = preferences.LocaleCode()) {
        // A code no locale has keeps the language chosen at start rather than leaving every text untranslated.
        if (auto locale = localization->LocaleByCode(*code))
            localization->SetSelectedLocale(std::move(locale));
        else
            platform::Log::Warning("The stored language \"" + *code +
                                   "\" is not available; the app starts in the language chosen at start-up.");
    }

    // The stored settings are applied before this wait; only the registration of the callbacks
    // comes after it.
    co_await platform::Wait::Seconds(0.5);

    // The plugin reports on a thread of its own; page changes belong to the UI thread.
    platform::MainThreadDispatcher& dispatcher = GetEngine().Dispatcher();
    // Both lambdas capture this as a plain pointer. Handed over without the wrapper, they would
    // run on the plugin's thread and could outlive this component.
    bridge->SetCallbacks(
        dispatcher.OnUiThreadWhileAlive(*this, [this] { SavingSucceful(); }),
        dispatcher.OnUiThreadWhileAlive(*this, [this](const std::string& error) { SavingUnssucceful(error); }));
}

void AppCore::SetSavingResult(SavingResult status)
{
    // A failed save makes the same page changes as a saved one, but says so.
    if (status == SavingResult::Unsuccessful) {
        ShowSaveFailure(ModTextKeys::FileSaveFailed, InstallFailure::NotSaved);
        return;
    }
    windowsManager->HideSavingPopup();
    // The success report carries no data, so the location and the further needs are read back from
    // the bridge when this runs.
    windowsManager->ShowInstallModResultScreen(bridge->LastSavedLocation(), bridge->LastSavedAlsoNeeds());
    // A save the app could not note down still reached the public folder, but will not show as installed.
    windowsManager->ShowUniversalMessage(
        std::string(bridge->LastSaveRecorded() ? ModTextKeys::FileSaved : ModTextKeys::SavedNotRecorded));
}

void AppCore::ShowSaveFailure(std::string_view messageKey, InstallFailure failure)
{
    windowsManager->HideWindow(PageType::Saving);
    windowsManager->ShowUniversalMessage(std::string(messageKey));
    windowsManager->ShowInstallModFailureScreen(failure);
    windowsManager->ShowUniversalMessage(std::string(messageKey));
}

// SavingResult has no value for a damaged add-on, so this passes by SetSavingResult and gives
// ShowSaveFailure its own text and reason.
void AppCore::SavingRefusedAsDamaged(const std::string& problem)
{
    // The bridge has logged the problem as an error already.
    platform::Log::Info("The add-on was not saved: " + problem);
    ShowSaveFailure(ModTextKeys::AddonDamaged, InstallFailure::Damaged);
}

void AppCore::SavingSucceful() { SetSavingResult(SavingResult::Successful); }

void AppCore::SavingUnssucceful(const std::string& error)
{
    // The error text goes to the log only; the user sees the fixed message chosen in
    // SetSavingResult.
    platform::Log::Error("The add-on could not be saved: " + error);
    SetSavingResult(SavingResult::Unsuccessful);
}

} // namespace CoreV2::Core
