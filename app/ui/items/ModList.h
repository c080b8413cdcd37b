#pragma once

// The mods list: every catalogue entry, built in and online, in the catalogue's order, on a recycling list, so that
// only the entries near the screen have objects, each named ModItem<id> (its button DescriptionButton) while it
// shows that entry. An entry shows its title and game versions in the selected language, its picture (built in: its
// first screenshot; online: a placeholder) and its badges. A new index or another language binds the entries again,
// also while the list is on screen, and leaves the list scrolled where it was. Each time the list shows it asks the
// updater for an update (at most once per interval) and shows at most one quiet line above the entries: "You are
// offline" when the server could not be reached (online entries cannot be installed until it can), "Could not update
// the catalogue" when an update failed.
// It shows the entries a SearchQuery finds (all of them, in catalogue order, until told otherwise). The search over
// a new catalogue is built on the background worker; until it is handed in, the whole new catalogue shows in its
// order (a catalogue of up to InlineBuildEntries is searched at once). ResultChanged follows every new result, SearchChanged every new search (its tags and versions may differ).
// UI thread only.

#include "app/catalogue/CatalogueSearch.h"
#include "app/catalogue/SearchEntries.h"
#include "app/mods/ModImagesSO.h"
#include "platform/base/Event.h"
#include "platform/localization/Locale.h"
#include "platform/runtime/Component.h"
#include "platform/ui/RecyclingList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Catalogue;
class LiveCatalogue;

namespace platform {
class BackgroundWorker;
class GameObject;
class Localization;
} // namespace platform

namespace CoreV2::UI::Items {

class ModList : public platform::Component {
public:
    static constexpr const char* OfflineKey = "catalogue_offline";
    // Up to this many entries the search is built at once, on the UI thread.
    static constexpr size_t InlineBuildEntries = 200;

    void Visit(platform::Fields& f) override;

    // The built-in entries' pictures, by mod id.
    const std::vector<ModImagesSO::Screenshot>& BuiltInPictures() const { return builtInPictures; }

    // Shows what `query` finds, from the first entry on (Top: a new choice) or where the list is (Keep: the same
    // choice in another language, or id sets that changed); its id sets must outlive the list's use of the query
    // (until the next SetQuery).
    void SetQuery(const SearchQuery& query, platform::RecyclingList::Position position);
    const SearchResult& Result() const { return result; }
    // Null until the first search is built.
    const CatalogueSearch* Search() const { return search.get(); }
    platform::RecyclingList& List() const { return *list; }

    platform::Event<> ResultChanged;
    platform::Event<> SearchChanged;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Bind(platform::GameObject& item, size_t index);
    void ShowStatus();
    void Rebuild();
    // The mod id the list's entry `index` shows.
    int IdAt(size_t index) const;
    void Show(platform::RecyclingList::Position position);

    platform::RecyclingList* list = nullptr;
    std::vector<ModImagesSO::Screenshot> builtInPictures;
    std::vector<BuiltInFacts> builtInFacts;
    platform::BackgroundWorker* worker = nullptr;
    std::shared_ptr<const CatalogueSearch> search;
    // Counts the builds asked for, so that only the latest is taken in.
    std::uint64_t builds = 0;
    bool searchCurrent = false;
    SearchQuery query;
    SearchResult result;
    platform::GameObject* status = nullptr;
    // The list's top padding while the status line is hidden; a shown line takes statusHeight more.
    float paddingTop = 0;
    float statusHeight = 0;
    Catalogue* catalogue = nullptr;
    LiveCatalogue* live = nullptr;
    platform::Localization* localization = nullptr;
    platform::Event<>::ListenerId changedListener = 0;
    platform::Event<>::ListenerId outcomeListener = 0;
    platform::Event<const std::string&>::ListenerId pictureListener = 0;
    platform::Event<const std::optional<platform::Locale>&>::ListenerId localeListener = 0;
};

} // namespace CoreV2::UI::Items
