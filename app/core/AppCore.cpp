#include "app/core/AppCore.h"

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

#include <stdexcept>
#include <utility>

namespace CoreV2::Core {

void AppCore::Visit(platform::Fields& f)
{
    f.Required("modDescriptions", modDescriptions);
    f.InjectRequired("windowsManager", windowsManager);
    f.InjectRequired("soundsManager", soundsManager);
}

ModDescription AppCore::GetModDescription(int id) const
{
    if (!modDescriptions)
        throw std::logic_error("AppCore has no catalogue: set modDescriptions in the scene.");
    return modDescriptions->GetByID(id);
}

std::optional<InstalledAddons::Way> AppCore::ModInstallWay(int id)
{
    if (!modDescriptions || id < 0 || static_cast<size_t>(id) >= modDescriptions->Data().size())
        return std::nullopt;
    return MinecraftPlugin::Instance(GetEngine()).InstalledWay(modDescriptions->GetByID(id).fileName);
}

ModDescription AppCore::GetSubModDescription(int id) const
{
    if (!modDescriptions)
        throw std::logic_error("AppCore has no catalogue: set modDescriptions in the scene.");
    return modDescriptions->GetSubModByID(id);
}

void AppCore::Start() { StartJob(StartupRoutine()); }

platform::Job AppCore::StartupRoutine()
{
    auto* store = GetEngine().GetService<platform::PreferencesStore>();
    if (!store || !soundsManager)
        throw std::logic_error("AppCore needs the preferences store and an injected sound manager.");
    StoredPreferences preferences(*store);
    preferences.DropUnusableValues();
    soundsManager->SetSoundLevel(preferences.SoundLevel());
    // The switch the user left, over the flag the level gives.
    if (auto on = preferences.SoundOn())
        soundsManager->SetIsSoundOn(*on);
    if (auto code = preferences.LocaleCode()) {
        auto* localization = GetEngine().GetService<platform::Localization>();
        // A code no locale has keeps the language chosen at start rather than leaving every text untranslated.
        if (localization) {
            if (auto locale = localization->LocaleByCode(*code))
                localization->SetSelectedLocale(std::move(locale));
            else
                platform::Log::Warning("The stored language \"" + *code +
                                       "\" is not available; the app starts in the language chosen at start-up.");
        }
    }

    co_await platform::Wait::Seconds(0.5);

    // The plugin reports on a thread of its own; page changes belong to the UI thread.
    platform::MainThreadDispatcher& dispatcher = GetEngine().Dispatcher();
    MinecraftPlugin::Instance(GetEngine())
        .SetCallbacks(dispatcher.OnUiThreadWhileAlive(*this, [this] { SavingSucceful(); }),
                      dispatcher.OnUiThreadWhileAlive(*this, [this](const std::string& error) { SavingUnssucceful(error); }));
}

void AppCore::SetSavingResult(SavingResult status)
{
    if (!windowsManager)
        throw std::logic_error("AppCore has no windows manager: the scene's installer binds none.");
    // A failed save makes the same page changes as a saved one, but says so.
    if (status == SavingResult::Unsuccessful) {
        ShowSaveFailure(ModTextKeys::FileSaveFailed, InstallFailure::NotSaved);
        return;
    }
    windowsManager->HideSavingPopup();
    MinecraftPlugin& bridge = MinecraftPlugin::Instance(GetEngine());
    windowsManager->ShowInstallModResultScreen(bridge.LastSavedLocation(), bridge.LastSavedAlsoNeeds());
    // A save the app could not note down still reached the public folder, but will not show as installed.
    windowsManager->ShowUniversalMessage(
        std::string(bridge.LastSaveRecorded() ? ModTextKeys::FileSaved : ModTextKeys::SavedNotRecorded));
}

void AppCore::ShowSaveFailure(std::string_view messageKey, InstallFailure failure)
{
    if (!windowsManager)
        throw std::logic_error("AppCore has no windows manager: the scene's installer binds none.");
    windowsManager->HideWindow(PageType::Saving);
    windowsManager->ShowUniversalMessage(std::string(messageKey));
    windowsManager->ShowInstallModFailureScreen(failure);
    windowsManager->ShowUniversalMessage(std::string(messageKey));
}

void AppCore::SavingRefusedAsDamaged(const std::string& problem)
{
    // The bridge has logged the problem as an error already.
    platform::Log::Info("The add-on was not saved: " + problem);
    ShowSaveFailure(ModTextKeys::AddonDamaged, InstallFailure::Damaged);
}

void AppCore::SavingSucceful() { SetSavingResult(SavingResult::Successful); }

void AppCore::SavingUnssucceful(const std::string& error)
{
    platform::Log::Error("The add-on could not be saved: " + error);
    SetSavingResult(SavingResult::Unsuccessful);
}

} // namespace CoreV2::Core
