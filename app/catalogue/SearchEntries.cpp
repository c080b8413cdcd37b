/*
 * Walks the built-in mods by id and builds one search entry for each. An entry first collects its
 * texts in the listed locales, then is given fallback texts if it has none, and last takes tags
 * and a version from the facts at the same index.
 */
#include "app/catalogue/SearchEntries.h"

#include "app/catalogue/Catalogue.h"
#include "app/mods/ModTextKeys.h"
#include "platform/localization/Localization.h"

#include <sstream>

std::vector<CatalogueEntry> SearchEntries::Of(const Catalogue& catalogue, std::span<const BuiltInFacts> facts,
                                              const platform::Localization& localization)
{
    std::vector<CatalogueEntry> entries;
    entries.reserve(static_cast<size_t>(catalogue.BuiltInCount()));
    for (int id = 0; id < catalogue.BuiltInCount(); ++id) {
        CatalogueEntryParts entry;
        entry.id = catalogue.IdOf(id);
        for (const platform::Locale& locale : localization.AvailableLocales()) {
            auto title = localization.FindString(locale.code, ModTextKeys::Table, ModTextKeys::Title(id));
            auto description = localization.FindString(locale.code, ModTextKeys::Table, ModTextKeys::Description(id));
            // A description without a title is dropped, so that locale counts as having no texts.
            if (title)
                entry.texts[locale.code] = {*title, description.value_or(""), ""};
        }
        // The search falls back to English, which every entry must have.
        entry.texts.try_emplace(CatalogueEntry::FallbackLocale, CatalogueTexts{entry.id, "", ""});
        if (static_cast<size_t>(id) < facts.size()) {
            // Extraction skips runs of spaces, so "a  b " gives "a" and "b" and no empty tag.
            std::istringstream tags(facts[static_cast<size_t>(id)].tags);
            for (std::string tag; tags >> tag;)
                entry.tags.push_back(tag);
            if (!facts[static_cast<size_t>(id)].gameVersion.empty())
                entry.gameVersions.push_back(facts[static_cast<size_t>(id)].gameVersion);
        }
        entries.emplace_back(entry);
    }
    return entries;
}
