/*
 * Pairs the app's component classes with text names in the registry the caller passes in. It is
 * one straight run of Register calls with no branch and no state of its own. The class is the
 * template argument and the name a separate literal, so renaming a class leaves its registered
 * name as it was. Each name is the class's own without its namespace. A new component needs its
 * header among the includes and a line in the run.
 */
#include "app/core/AppComponents.h"

#include "app/ads/AdmobKeysSO.h"
#include "app/ads/AdsManager.h"
#include "app/catalogue/LiveCatalogue.h"
#include "app/core/AppCore.h"
#include "app/core/GameInstaller.h"
#include "app/core/SoundsManager.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/mods/ModDescriptionsSO.h"
#include "app/mods/ModImagesSO.h"
#include "app/ui/items/AddonProgress.h"
#include "app/ui/items/ChipRow.h"
#include "app/ui/items/ChoicePopup.h"
#include "app/ui/items/ImageAutoFit.h"
#include "app/ui/items/ModFilters.h"
#include "app/ui/items/ModList.h"
#include "app/ui/items/ModSelectScrollViewItem.h"
#include "app/ui/items/PaginItem.h"
#include "app/ui/items/ScrollSnapImage.h"
#include "app/ui/screens/AppDescriptionScreen/AppDescriptionScreenController.h"
#include "app/ui/screens/AppDescriptionScreen/AppDescriptionScreenView.h"
#include "app/ui/screens/ConsentScreen/ConsentScreenController.h"
#include "app/ui/screens/ConsentScreen/ConsentScreenView.h"
#include "app/ui/screens/HelpScreen/HelpScreenController.h"
#include "app/ui/screens/HelpScreen/HelpScreenView.h"
#include "app/ui/screens/InstallScreen/InstallScreenController.h"
#include "app/ui/screens/InstallScreen/InstallScreenResultController.h"
#include "app/ui/screens/InstallScreen/InstallScreenViewBase.h"
#include "app/ui/screens/LanguagePopup/SettingsPageController.h"
#include "app/ui/screens/LanguagePopup/SettingsPageView.h"
#include "app/ui/screens/LoadingScreen/LoadingScreenController.h"
#include "app/ui/screens/LoadingScreen/LoadingScreenView.h"
#include "app/ui/screens/MainMenu/MainMenuController.h"
#include "app/ui/screens/MainMenu/MainMenuView.h"
#include "app/ui/screens/ModsScreen/ModsScreenController.h"
#include "app/ui/screens/PrivacyScreen/PrivacyScreenController.h"
#include "app/ui/screens/PrivacyScreen/PrivacyScreenView.h"
#include "app/ui/screens/UniversalMessage/UniversalMessageController.h"
#include "app/ui/screens/UniversalMessage/UniversalMessageView.h"
#include "app/ui/screens/VersionsPopup/VersionsPopupController.h"
#include "app/ui/screens/VersionsPopup/VersionsPopupView.h"
#include "app/ui/screens/WatchAdScreen/WatchAdScreenController.h"
#include "app/ui/screens/WatchAdScreen/WatchAdScreenView.h"
#include "app/ui/utils/ColorEffect.h"
#include "app/ui/utils/EventToggleGroup.h"
#include "app/ui/utils/LinkInText.h"
#include "app/ui/utils/Recolour.h"
#include "app/ui/utils/SafeZoneFitter.h"
#include "app/ui/utils/UIPage.h"
#include "app/ui/utils/UIPageControllerInstaller.h"
#include "app/ui/windows/BaseScreen.h"
#include "app/ui/windows/BaseScreenControllerWithClose.h"
#include "app/ui/windows/BaseScreenViewWithClose.h"
#include "app/ui/windows/WindowsManager.h"

void RegisterAppComponents(platform::ComponentRegistry& registry)
{
    // The using directive further down serves only the lines after it. Up to there a class outside
    // the global namespace is written with its full prefix, and one without a prefix, such as
    // WindowsManager, is looked up globally.
    registry.Register<WindowsManager>("WindowsManager");
    // The registered name drops CoreV2::Core, so a class called AppCore in another namespace would
    // ask for the same string.
    registry.Register<CoreV2::Core::AppCore>("AppCore");
    registry.Register<CoreV2::Core::GameInstaller>("GameInstaller");
    registry.Register<CoreV2::Core::SoundsManager>("SoundsManager");
    registry.Register<MinecraftPlugin>("MinecraftPlugin");
    registry.Register<ModDescriptionsSO>("ModDescriptionsSO");
    registry.Register<LiveCatalogue>("LiveCatalogue");
    registry.Register<ModImagesSO>("ModImagesSO");
    // CoreV2::Ads lies beside CoreV2::UI and not inside it, so the directive below would not
    // shorten these two.
    registry.Register<CoreV2::Ads::AdsManager>("AdsManager");
    registry.Register<CoreV2::Ads::AdmobKeysSO>("AdmobKeysSO");

    using namespace CoreV2::UI;
    // From here names are looked up in CoreV2::UI as well as globally; one declared in both would
    // be ambiguous and fail to compile. BaseScreenController has no include of its own name above,
    // so its declaration arrives through another header, and dropping an include that seems unused
    // may take it away.
    registry.Register<BaseScreenController>("BaseScreenController");
    registry.Register<BaseScreenControllerWithClose>("BaseScreenControllerWithClose");
    // Unlike the loading screen's or the main menu's controller, this one is written without a
    // namespace for its screen, and no ModsScreenView is registered beside it.
    registry.Register<ModsScreenController>("ModsScreenController");
    // This class and BaseScreenViewWithHeader also lack an include of their own name, while the
    // two WithClose classes have one each.
    registry.Register<BaseScreenControllerWithHeader>("BaseScreenControllerWithHeader");
    registry.Register<BaseScreenView>("BaseScreenView");
    registry.Register<BaseScreenViewWithClose>("BaseScreenViewWithClose");
    registry.Register<BaseScreenViewWithHeader>("BaseScreenViewWithHeader");
    // A component in its own right beside BaseScreenView and BaseScreenController, so a name cut
    // short to "BaseScreen" still matches a registered class, only a different one.
    registry.Register<BaseScreen>("BaseScreen");
    // A using directive does not open the namespaces nested in the one it names, so
    // LoadingScreen:: and its like are still written out.
    registry.Register<LoadingScreen::LoadingScreenController>("LoadingScreenController");
    registry.Register<LoadingScreen::LoadingScreenView>("LoadingScreenView");
    registry.Register<MainMenu::MainMenuController>("MainMenuController");
    registry.Register<MainMenu::MainMenuView>("MainMenuView");
    registry.Register<UniversalMessage::UniversalMessageController>("UniversalMessageController");
    registry.Register<UniversalMessage::UniversalMessageView>("UniversalMessageView");
    // The Utils classes are not kept together: EventToggleGroup, Recolour, ColorEffect and
    // LinkInText come further down.
    registry.Register<Utils::SafeZoneFitter>("SafeZoneFitter");
    // The Items classes run from here to ScrollSnapImage in one block.
    registry.Register<Items::AddonProgress>("AddonProgress");
    registry.Register<Items::ImageAutoFit>("ImageAutoFit");
    registry.Register<Items::ModSelectScrollViewItem>("ModSelectScrollViewItem");
    registry.Register<Items::ModList>("ModList");
    registry.Register<Items::ModFilters>("ModFilters");
    registry.Register<Items::ChipRow>("ChipRow");
    registry.Register<Items::ChoicePopup>("ChoicePopup");
    registry.Register<Items::PaginItem>("PaginItem");
    registry.Register<Items::ScrollSnapImage>("ScrollSnapImage");
    registry.Register<AppDescriptionScreen::AppDescriptionScreenController>("AppDescriptionScreenController");
    registry.Register<AppDescriptionScreen::AppDescriptionScreenView>("AppDescriptionScreenView");
    registry.Register<WatchAdScreen::WatchAdScreenController>("WatchAdScreenController");
    registry.Register<WatchAdScreen::WatchAdScreenView>("WatchAdScreenView");
    // Two controllers and two views share this namespace, and their word order differs:
    // InstallScreenResultController goes with "ScreenResult", InstallResultScreenView with
    // "ResultScreen". The strings must keep that difference to stay equal to the class names.
    registry.Register<InstallScreen::InstallScreenController>("InstallScreenController");
    registry.Register<InstallScreen::InstallScreenResultController>("InstallScreenResultController");
    // Neither install view has an include of its own name; the nearest above is
    // InstallScreenViewBase.h.
    registry.Register<InstallScreen::InstallScreenView>("InstallScreenView");
    registry.Register<InstallScreen::InstallResultScreenView>("InstallResultScreenView");
    registry.Register<VersionsPopup::VersionsPopupController>("VersionsPopupController");
    registry.Register<VersionsPopup::VersionsPopupView>("VersionsPopupView");
    registry.Register<HelpScreen::HelpScreenController>("HelpScreenController");
    registry.Register<HelpScreen::HelpScreenView>("HelpScreenView");
    registry.Register<Utils::EventToggleGroup>("EventToggleGroup");
    // UIPage and UIPageControllerInstaller have their headers in the utils folder, as
    // EventToggleGroup does, but are written without Utils::, so the folder does not tell the
    // namespace.
    registry.Register<UIPage>("UIPage");
    registry.Register<UIPageControllerInstaller>("UIPageControllerInstaller");
    // Folder and namespace say LanguagePopup while the classes and their registered names say
    // SettingsPage, so a search for a registered name starting with "LanguagePopup" finds nothing.
    registry.Register<LanguagePopup::SettingsPageController>("SettingsPageController");
    registry.Register<LanguagePopup::SettingsPageView>("SettingsPageView");
    registry.Register<PrivacyScreen::PrivacyScreenController>("PrivacyScreenController");
    registry.Register<PrivacyScreen::PrivacyScreenView>("PrivacyScreenView");
    registry.Register<ConsentScreen::ConsentScreenController>("ConsentScreenController");
    registry.Register<ConsentScreen::ConsentScreenView>("ConsentScreenView");
    registry.Register<Utils::Recolour>("Recolour");
    registry.Register<Utils::ColorEffect>("ColorEffect");
    registry.Register<Utils::LinkInText>("LinkInText");
}
