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

std::string_view CatalogueEntry::TitleFor(std::string_view locale) const
{
    if (auto found = texts.find(locale); found != texts.end() && !found->second.title.empty())
        return found->second.title;
    auto fallback = texts.find(std::string_view(FallbackLocale));
    return fallback == texts.end() ? std::string_view() : std::string_view(fallback->second.title);
}
