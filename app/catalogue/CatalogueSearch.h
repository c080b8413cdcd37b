#pragma once

// The mods page's search and filters over every entry the app offers, built-in and online. Build takes the entries
// in the order the list shows them, folds their texts (SearchText) and keeps what Find needs in a few flat arrays
// (SearchPostings for the words), sized once; Find answers with positions in that order, and runs in well under a
// millisecond on 10 000 entries, so it can run at every keystroke on the UI thread.
// Threads: Build is long work for a worker; what it returns is immutable, so Find may run on any thread, and on
// several at once. A new catalogue is a new CatalogueSearch, handed over whole (shared_ptr<const CatalogueSearch>).
// Text matching: the query's words are folded like the texts (case and accents do not matter, "ё" is "е"); each
// must be the start of some word of the entry's title or description, in the query's locale or in English.
// Ranking, sorts and filters: SearchQuery.h. The game-version filter keeps an entry when its lowest listed game
// version is at or below the chosen one: the catalogue lists the versions an add-on was made for, starting from its
// packs' min_engine_version, and the game loads a pack on any version from that one on. An entry that lists no
// version it could be compared by is left out by that filter.

#include "app/catalogue/CatalogueEntry.h"
#include "app/catalogue/CatalogueIndex.h"
#include "app/catalogue/GameVersion.h"
#include "app/catalogue/SearchPositions.h"
#include "app/catalogue/SearchPostings.h"
#include "app/catalogue/SearchQuery.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SearchResult {
    enum class Outcome {
        Found,
        // The catalogue has entries, but the text or the filters leave none: the page says so and offers no list.
        NothingMatches,
        // There is nothing to search yet.
        CatalogueEmpty,
    };

    Outcome outcome = Outcome::CatalogueEmpty;
    // Positions in the entries Build was given, best first.
    std::vector<int> positions;
};

class CatalogueSearch {
public:
    // Position p is entries[p].
    [[nodiscard]] static CatalogueSearch Build(std::span<const CatalogueEntry> entries);
    // The built-in entries first, then the online index's: position p is builtIn[p], or
    // index.addons[p - builtIn.size()] past them.
    [[nodiscard]] static CatalogueSearch Build(std::span<const CatalogueEntry> builtIn, const CatalogueIndex& index);

    [[nodiscard]] SearchResult Find(const SearchQuery& query) const;

    size_t Size() const { return idStart.size() - 1; }
    // What the page offers as choices: the tags the entries carry, in id order; whether any entry has a download
    // count (else sorting by downloads would be catalogue order); every game version some entry lists, lowest first.
    std::vector<std::string> Tags() const;
    bool HasDownloads() const { return hasDownloads; }
    const std::vector<GameVersion>& GameVersions() const { return gameVersions; }

private:
    using Order = SearchPositions;

    // Position p is first[p], or then[p - first.size()] past them.
    static CatalogueSearch Build(std::span<const CatalogueEntry> first, std::span<const CatalogueEntry> then);

    std::string_view IdAt(std::uint32_t position) const
    {
        return std::string_view(ids).substr(idStart[position], idStart[position + 1] - idStart[position]);
    }
    // Which entries have an id of `set`, as a mask over positions.
    void KeepIds(const SearchIdSet& set, std::vector<std::uint8_t>& keep) const;
    // Per position: bit 0 when every query word is in the title, bit 1 when every one is in the title or description.
    std::vector<std::uint8_t> MatchText(const std::vector<std::string_view>& words, std::uint32_t localeSlot) const;
    std::uint32_t SlotOf(std::string_view locale) const;

    // Locale code -> slot; English, which every entry has, is slot 0.
    std::map<std::string, std::uint32_t, std::less<>> localeSlots;
    SearchPostings words;
    // Position p's id is ids[idStart[p], idStart[p + 1]).
    std::string ids;
    std::vector<std::uint32_t> idStart{0};
    // Positions sorted by id, for the caller's id sets.
    Order byId;
    std::map<std::string, Order, std::less<>> byTag;
    // Per position, the place of its lowest listed game version in gameVersions; NoVersion when it lists none.
    static constexpr std::uint32_t NoVersion = UINT32_MAX;
    std::vector<std::uint32_t> lowestVersion;
    Order newest;
    Order mostDownloaded;
    bool hasDownloads = false;
    std::vector<GameVersion> gameVersions;
    // By slot.
    std::vector<Order> byName;
};
