#pragma once

// The built-in entries as the mods page's search takes them (position p is mod id p), made from their localized
// texts in every listed locale and the facts the page template gives them; the online index's entries follow them
// as they are (CatalogueSearch::Build). UI thread only (it reads the localization).

#include "app/catalogue/CatalogueEntry.h"
#include "platform/runtime/Fields.h"

#include <span>
#include <string>
#include <vector>

class Catalogue;

namespace platform {
class Localization;
}

// What the scene says about a built-in entry that its texts do not: its category tags (separated by spaces) and
// the lowest game version it runs on.
struct BuiltInFacts {
    std::string tags;
    std::string gameVersion;

    void Visit(platform::Fields& f)
    {
        f.Field("tags", tags);
        f.Field("gameVersion", gameVersion);
    }
};

class SearchEntries {
public:
    // `facts[i]` belongs to built-in mod id i; ids without facts have no tags and no version.
    static std::vector<CatalogueEntry> Of(const Catalogue& catalogue, std::span<const BuiltInFacts> facts,
                                          const platform::Localization& localization);
};
