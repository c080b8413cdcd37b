#include "app/catalogue/Catalogue.h"

#include "app/catalogue/CatalogueUrl.h"
#include "app/mods/ModTextKeys.h"
#include "platform/localization/Localization.h"

#include <stdexcept>
#include <utility>

namespace {

// The add-on's kind, from its address's last segment; ".mcaddon" when it names none the game knows.
std::string ExtensionOf(const std::string& url)
{
    std::string_view name = url;
    if (auto slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    for (std::string_view known : {".mcpack", ".mcaddon", ".mcworld", ".mctemplate"})
        if (name.size() > known.size() && name.ends_with(known))
            return std::string(known);
    return ".mcaddon";
}

std::string Joined(auto items)
{
    std::string all;
    for (std::string_view item : items) {
        if (!all.empty())
            all += ", ";
        all += item;
    }
    return all;
}

} // namespace

void Catalogue::SetBuiltIn(std::vector<ModDescription> entries)
{
    builtIn = std::move(entries);
    Changed.Invoke();
}

void Catalogue::SetOnline(std::shared_ptr<const CatalogueIndex> held, std::string address)
{
    if (held == index && address == indexAddress)
        return;
    index = std::move(held);
    indexAddress = std::move(address);
    Changed.Invoke();
}

const CatalogueEntry* Catalogue::Online(int modId) const
{
    if (!IsOnline(modId))
        return nullptr;
    return &index->addons[static_cast<size_t>(modId - BuiltInCount())];
}

std::string Catalogue::IdOf(int modId) const
{
    if (modId >= 0 && modId < BuiltInCount())
        return BuiltInId(builtIn[static_cast<size_t>(modId)]);
    if (const CatalogueEntry* entry = Online(modId))
        return std::string(entry->Id());
    throw std::out_of_range("No add-on has the mod id " + std::to_string(modId) + ".");
}

ModDescription Catalogue::Description(int modId) const
{
    if (modId >= 0 && modId < BuiltInCount())
        return builtIn[static_cast<size_t>(modId)];
    const CatalogueEntry* entry = Online(modId);
    if (!entry)
        throw std::out_of_range("No add-on has the mod id " + std::to_string(modId) + ".");
    return ModDescription{std::string(OnlinePrefix) + std::string(entry->Id()) + ExtensionOf(entry->File().url)};
}

Catalogue::Texts Catalogue::TextsFor(int modId, const platform::Localization& localization) const
{
    if (const CatalogueEntry* entry = Online(modId)) {
        const auto& locale = localization.SelectedLocale();
        CatalogueTexts texts = entry->TextsFor(locale ? locale->code : CatalogueEntry::FallbackLocale);
        return {texts.title, texts.description, Joined(entry->GameVersions()), texts.changes};
    }
    return {localization.GetString(ModTextKeys::Table, ModTextKeys::Title(modId)),
            localization.GetString(ModTextKeys::Table, ModTextKeys::Description(modId)),
            localization.GetString(ModTextKeys::Table, ModTextKeys::Versions(modId)),
            {}};
}

std::string Catalogue::AddressOf(const CatalogueFile& file) const
{
    return ResolveCatalogueUrl(indexAddress, file.url);
}
