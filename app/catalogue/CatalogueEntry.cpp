#include "app/catalogue/CatalogueEntry.h"

CatalogueTexts CatalogueEntry::TextsFor(std::string_view locale) const
{
    auto fallback = texts.find(std::string_view(FallbackLocale));
    CatalogueTexts chosen = fallback == texts.end() ? CatalogueTexts{} : fallback->second;
    auto found = texts.find(locale);
    if (found == texts.end())
        return chosen;
    for (auto [field, own] :
         {std::pair{&chosen.title, &found->second.title}, std::pair{&chosen.description, &found->second.description},
          std::pair{&chosen.changes, &found->second.changes}}) {
        if (!own->empty())
            *field = *own;
    }
    return chosen;
}
