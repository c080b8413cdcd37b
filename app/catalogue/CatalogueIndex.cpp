#include "app/catalogue/CatalogueIndex.h"

#include "app/catalogue/CatalogueIndexReader.h"
#include "app/catalogue/CatalogueTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson FileJson(const CatalogueFile& file)
{
    return OrderedJson{{"url", file.url}, {"size", file.size}, {"sha256", file.sha256.Hex()}};
}

} // namespace

platform::Result<CatalogueIndex> CatalogueIndex::Parse(std::string_view bytes, const CatalogueLimits& limits,
                                                       const Passed& passed)
{
    if (bytes.size() > limits.maxBytes)
        return platform::Error{platform::ErrorKind::TooLarge, "Refused the catalogue index", "",
                               "it is larger than " + std::to_string(limits.maxBytes) + " bytes"};
    return CatalogueIndexReader::Read(bytes, limits, passed);
}

std::string CatalogueIndex::ToJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const CatalogueEntry& entry : addons) {
        OrderedJson texts = OrderedJson::object();
        for (auto& [locale, localeTexts] : entry.texts) {
            // A field left out falls back to English; an empty one would read the same, so none is written.
            OrderedJson fields = OrderedJson::object();
            for (auto [key, text] :
                 {std::pair{"title", &localeTexts.title}, std::pair{"description", &localeTexts.description},
                  std::pair{"changes", &localeTexts.changes}}) {
                if (!text->empty())
                    fields[key] = *text;
            }
            texts[locale] = std::move(fields);
        }
        OrderedJson item{{"id", entry.id},
                         {"texts", std::move(texts)},
                         {"gameVersions", entry.gameVersions},
                         {"tags", entry.tags},
                         {"author", entry.author},
                         {"version", entry.version},
                         {"updated", FormatCatalogueTime(entry.updated)}};
        if (entry.downloads)
            item["downloads"] = *entry.downloads;
        item["file"] = FileJson(entry.file);
        item["thumbnail"] = FileJson(entry.thumbnail);
        OrderedJson shots = OrderedJson::array();
        for (const CatalogueFile& shot : entry.screenshots)
            shots.push_back(FileJson(shot));
        item["screenshots"] = std::move(shots);
        list.push_back(std::move(item));
    }
    OrderedJson root{{"format", Format},
                     {"sequence", sequence},
                     {"generated", FormatCatalogueTime(generated)},
                     {"addons", std::move(list)}};
    return root.dump(2) + "\n";
}

const CatalogueEntry* CatalogueIndex::Find(std::string_view id) const
{
    auto found = std::find_if(addons.begin(), addons.end(), [id](const CatalogueEntry& e) { return e.id == id; });
    return found == addons.end() ? nullptr : &*found;
}
