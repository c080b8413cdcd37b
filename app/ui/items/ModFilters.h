#pragma once

// The mods page's choices over its list: the search field, one category chip at a time ("All", one per tag the
// catalogue's entries carry, "Favourites" and "Mine"), the sort (a button showing the current order that opens a
// choice popup; "Most downloaded" only while some entry has a count) and "Only for my game version", the version
// chosen once in the same popup and kept in the preferences with the switch. Each change runs the search again and
// shows the list from its top; when nothing matches, the list gives way to a line saying so and a button that clears
// the text and every filter. The choices live as long as the page, which is never destroyed, so they survive a
// description page opened and closed. UI thread only.

#include "app/catalogue/GameVersion.h"
#include "app/catalogue/SearchQuery.h"
#include "platform/base/Event.h"
#include "platform/localization/Locale.h"
#include "platform/runtime/Component.h"
#include "platform/ui/RecyclingList.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Label;
class Localization;
class PreferencesStore;
class TextField;
class Toggle;
} // namespace platform

class FavouriteAddons;

namespace CoreV2::Core {
class AppCore;
class SoundsManager;
} // namespace CoreV2::Core

namespace CoreV2::UI::Items {

class ChipRow;
class ChoicePopup;
class ModList;

class ModFilters : public platform::Component {
public:
    // The chips that are no tag.
    static constexpr const char* AllChip = "";
    static constexpr const char* FavouritesChip = ":favourites";
    static constexpr const char* MineChip = ":mine";

    void Visit(platform::Fields& f) override;

    // Closes the choice popup if it is open: what the back key does first.
    [[nodiscard]] bool CloseChoices();

protected:
    void Awake() override;
    // Installs made from a description page change what "Mine" holds.
    void OnEnable() override;
    // The row and the popup below the page's root wake after it.
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(platform::RecyclingList::Position position = platform::RecyclingList::Position::Top);
    void ShowChips();
    void ShowSort();
    void ShowVersion();
    void OpenSort();
    void OpenVersions();
    void ClearAll();
    std::string Text(const std::string& key) const;
    std::string Locale() const;

    ModList* list = nullptr;
    platform::TextField* searchField = nullptr;
    ChipRow* chips = nullptr;
    platform::Button* sortButton = nullptr;
    platform::Label* sortLabel = nullptr;
    ChoicePopup* choices = nullptr;
    platform::Toggle* versionToggle = nullptr;
    platform::Button* versionButton = nullptr;
    platform::Label* versionLabel = nullptr;
    platform::GameObject* nothingFound = nullptr;
    platform::Button* clearButton = nullptr;
    platform::Localization* localization = nullptr;
    platform::PreferencesStore* prefs = nullptr;
    Core::SoundsManager* soundsManager = nullptr;
    // Optional both: without them the row offers no "Favourites" or "Mine" chip.
    FavouriteAddons* favourites = nullptr;
    Core::AppCore* appCore = nullptr;

    SearchSort sort = SearchSort::Relevance;
    std::optional<GameVersion> version;
    std::string versionText;
    bool versionOnly = false;
    SearchIdSet mine;
    std::vector<std::pair<platform::Button*, std::uint64_t>> clicks;
    platform::Event<const std::string&>::ListenerId textListener = 0;
    platform::Event<const std::string&>::ListenerId chipListener = 0;
    platform::Event<bool>::ListenerId versionListener = 0;
    platform::Event<>::ListenerId searchListener = 0;
    platform::Event<>::ListenerId resultListener = 0;
    platform::Event<>::ListenerId favouritesListener = 0;
    bool started = false;
    platform::Event<const std::optional<platform::Locale>&>::ListenerId localeListener = 0;
};

} // namespace CoreV2::UI::Items
