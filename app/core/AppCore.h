#pragma once

// The application core on the core object: it restores the sound level and the language when it starts, registers
// the add-on bridge's save reports half a second later, answers catalogue look-ups by mod id, and turns a save
// report into the page changes that end a manual install. The bridge may report on any thread; the reports are
// handed to the UI thread before any page changes. UI thread otherwise.

#include "app/catalogue/SearchQuery.h"
#include "app/core/SavingResult.h"
#include "app/mods/InstalledAddons.h"
#include "app/mods/ModDescription.h"
#include "app/ui/windows/InstallFailure.h"
#include "platform/jobs/Job.h"
#include "platform/runtime/Component.h"

#include <optional>
#include <string>
#include <string_view>

class Catalogue;
class MinecraftPlugin;
class ModDescriptionsSO;
class WindowsManager;

namespace platform {
class Localization;
class PreferencesStore;
} // namespace platform

namespace CoreV2::Core {

class SoundsManager;

class AppCore : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    ModDescription GetModDescription(int id) const;
    ModDescription GetSubModDescription(int id) const;
    // Whether the mod's packaged file, as it is now, was installed from the app; false for an id out of the catalogue.
    bool IsModInstalled(int id) { return ModInstallWay(id).has_value(); }
    // How that file was installed: saved to public storage (manual) or handed to the game (automatic).
    std::optional<InstalledAddons::Way> ModInstallWay(int id);
    // An online add-on installed from the app whose file in the catalogue is no longer the one installed.
    bool ModUpdateAvailable(int id);
    // Whether the record of installs names the mod's file, whichever version it was; false for an id out of the
    // catalogue.
    bool IsModInstalledOrSaved(int id) const;
    // The catalogue ids (Catalogue::IdOf) of the add-ons installed or saved on this device from the app, whichever
    // version.
    SearchIdSet InstalledOrSavedIds() const;
    // The mod's catalogue id, as the user's favourites name it; none outside the catalogue.
    std::optional<std::string> CatalogueId(int id) const;

    void SetSavingResult(SavingResult status);
    void SavingSucceful();
    void SavingUnssucceful(const std::string& error);
    // A manual install refused before the save: the same page changes as a failed save, saying the add-on is damaged.
    void SavingRefusedAsDamaged(const std::string& problem);

    bool IsFirstAdRun() const { return isFirstAdRun; }
    void SetIsFirstAdRun(bool value) { isFirstAdRun = value; }

protected:
    void Start() override;

private:
    platform::Job StartupRoutine();
    int ModCount() const;
    // The page changes of a failed save: the message, over the result page in its failure state.
    void ShowSaveFailure(std::string_view messageKey, InstallFailure failure);

    ModDescriptionsSO* modDescriptions = nullptr;
    // The merged catalogue, when the scene has one: mod ids past the built-in ones are its online entries.
    Catalogue* catalogue = nullptr;
    WindowsManager* windowsManager = nullptr;
    SoundsManager* soundsManager = nullptr;
    MinecraftPlugin* bridge = nullptr;
    platform::PreferencesStore* prefs = nullptr;
    platform::Localization* localization = nullptr;
    bool isFirstAdRun = true;
};

} // namespace CoreV2::Core
