/*
 * Guards, writes and searches a catalogue index. Parse holds the byte limit and leaves the rest to
 * CatalogueIndexReader. ToJson walks the entries through their views and builds an ordered JSON
 * tree, whose keys come out in the order they are added, so moving a statement there changes the
 * output. Find scans the entries.
 */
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

OrderedJson TextList(auto texts)
{
    // Starts as an array because a default value is null: an entry without tags would be written
    // as null, which the reader refuses.
    OrderedJson list = OrderedJson::array();
    for (std::string_view text : texts)
        list.push_back(text);
    return list;
}

} // namespace

platform::Result<CatalogueIndex> CatalogueIndex::Parse(std::string_view bytes, const CatalogueLimits& limits,
                                                       const Passed& passed)
{
    // A text of exactly maxBytes still passes.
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
        for (const CatalogueEntry::LocaleTexts& localeTexts : entry.Locales()) {
            // A field left out falls back to English; an empty one would read the same, so none is written.
            OrderedJson fields = OrderedJson::object();
            for (auto [key, text] :
                 {std::pair{"title", localeTexts.title}, std::pair{"description", localeTexts.description},
                  std::pair{"changes", localeTexts.changes}}) {
                if (!text.empty())
                    fields[key] = text;
            }
            texts[std::string(localeTexts.locale)] = std::move(fields);
        }
        OrderedJson item{{"id", entry.Id()},
                         {"texts", std::move(texts)},
                         {"gameVersions", TextList(entry.GameVersions())},
                         {"tags", TextList(entry.Tags())},
                         {"author", entry.Author()},
                         {"version", entry.Version()},
                         {"updated", FormatCatalogueTime(entry.Updated())}};
        // A count of 0 is written and an unknown one leaves the key out, so both read back as they
        // were.
        if (entry.Downloads())
            item["downloads"] = *entry.Downloads();
        item["file"] = FileJson(entry.File());
        item["thumbnail"] = FileJson(entry.Thumbnail());
        OrderedJson shots = OrderedJson::array();
        for (const CatalogueFile& shot : entry.Screenshots())
            shots.push_back(FileJson(shot));
        item["screenshots"] = std::move(shots);
        list.push_back(std::move(item));
    }
    // The warnings are left out: they tell of a reading, not of the catalogue.
    OrderedJson root{{"format", Format},
                     {"sequence", sequence},
                     {"generated", FormatCatalogueTime(generated)},
                     {"addons", std::move(list)}};
    // dump throws nlohmann's type_error on a text that is not valid UTF-8.
    return root.dump(2) + "\n";
}

const CatalogueEntry* CatalogueIndex::Find(std::string_view id) const
{
    // Parse refuses a repeated id, so in a parsed index the first match is the only one. The
    // pointer lasts until `addons` changes.
    auto found = std::find_if(addons.begin(), addons.end(), [id](const CatalogueEntry& e) { return e.Id() == id; });
    return found == addons.end() ? nullptr : &*found;
}
