#pragma once

// What the mods page asks CatalogueSearch for: typed text, the user's language, and filters that all hold at once.
// A plain value, built afresh at each keystroke or tap; the id sets it points to belong to the caller and must
// outlive the Find call only.

#include "app/catalogue/GameVersion.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

enum class SearchSort {
    // Entries whose title holds every typed word first, then those that need their description; each group in
    // catalogue order. Without text, catalogue order.
    Relevance,
    // Latest `updated` first.
    Newest,
    // By title in the query's locale, ignoring case and accents.
    Name,
    // Highest `downloads` first; entries the catalogue gives no count for come last.
    MostDownloaded,
};

using SearchIdSet = std::set<std::string, std::less<>>;

struct SearchQuery {
    // Any text as typed: it is only ever split into words, never read as syntax. Each word matches the start of a
    // word of the title or description, in `locale` or in English; an entry must match every word.
    std::string text{};
    // The user's locale code ("de", "pt-BR"); texts it lacks are searched and named in English.
    std::string locale = "en";
    // A tag id ("creatures"); empty for every category.
    std::string category{};
    // When given, only entries whose id is in the set (the user's favourites; installed or saved ones for "mine").
    const SearchIdSet* favourites = nullptr;
    const SearchIdSet* mine = nullptr;
    // When given, only entries that run on that game version (CatalogueSearch.h says which do).
    std::optional<GameVersion> gameVersion{};
    SearchSort sort = SearchSort::Relevance;
};
