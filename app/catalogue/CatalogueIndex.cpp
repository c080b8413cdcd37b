#include "app/catalogue/CatalogueIndex.h"

#include "app/catalogue/CatalogueTime.h"
#include "app/catalogue/CatalogueUrl.h"
#include "app/catalogue/GameVersion.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A field that refuses the index: where it is and why.
struct Refusal {
    std::string where;
    std::string cause;
};

// A url that drops its entry.
struct DroppedEntry {
    std::string where;
    std::string cause;
};

bool IsIdCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

bool IsLocaleName(std::string_view name)
{
    // "en", "pt-BR": a language of 2 or 3 letters and optional parts of letters and digits.
    if (name.size() < 2 || name.size() > 16 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

bool IsGameVersion(std::string_view text) { return GameVersion::Parse(text).has_value(); }

// "1.2.0", "2.0.0-beta.1": up to 64 letters, digits and ".+-", starting with a digit.
bool IsPackVersion(std::string_view text)
{
    return !text.empty() && text.size() <= 64 && std::isdigit(static_cast<unsigned char>(text[0])) &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '+' || c == '-'; });
}

class Reader {
public:
    explicit Reader(const CatalogueLimits& l) : limits(l) {}

    const Json& Member(const Json& object, const std::string& where, const char* key) const
    {
        auto found = object.find(key);
        if (found == object.end())
            throw Refusal{Join(where, key), "missing"};
        return *found;
    }

    const Json* Optional(const Json& object, const char* key) const
    {
        auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    const Json& Object(const Json& value, const std::string& where) const
    {
        if (!value.is_object())
            throw Refusal{where, "not an object"};
        return value;
    }

    const Json& Array(const Json& value, const std::string& where, size_t max) const
    {
        if (!value.is_array())
            throw Refusal{where, "not an array"};
        if (value.size() > max)
            throw Refusal{where, "more than " + std::to_string(max) + " items"};
        return value;
    }

    std::string Text(const Json& value, const std::string& where, size_t max) const
    {
        if (!value.is_string())
            throw Refusal{where, "not a string"};
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() > max)
            throw Refusal{where, "longer than " + std::to_string(max) + " bytes"};
        return text;
    }

    std::string NonEmptyText(const Json& value, const std::string& where, size_t max) const
    {
        std::string text = Text(value, where, max);
        if (text.empty())
            throw Refusal{where, "empty"};
        return text;
    }

    std::uint64_t Unsigned(const Json& value, const std::string& where) const
    {
        // JSON's non-negative integers are read as unsigned; negative ones, fractions and 1e3 are not.
        if (!value.is_number_unsigned())
            throw Refusal{where, "not a non-negative integer"};
        return value.get<std::uint64_t>();
    }

    std::chrono::sys_seconds Time(const Json& value, const std::string& where) const
    {
        auto time = ParseCatalogueTime(Text(value, where, 64));
        if (!time)
            throw Refusal{where, "not a UTC time such as 2024-05-01T12:00:00Z"};
        return *time;
    }

    std::string Id(const Json& value, const std::string& where) const
    {
        std::string id = NonEmptyText(value, where, 64);
        if (!std::all_of(id.begin(), id.end(), IsIdCharacter))
            throw Refusal{where, "not lower-case letters, digits, '_' and '-'"};
        return id;
    }

    CatalogueFile File(const Json& value, const std::string& where) const
    {
        Object(value, where);
        CatalogueFile file;
        file.url = NonEmptyText(Member(value, where, "url"), Join(where, "url"), 4096);
        file.size = Unsigned(Member(value, where, "size"), Join(where, "size"));
        file.sha256 = Text(Member(value, where, "sha256"), Join(where, "sha256"), 64);
        bool hex = file.sha256.size() == 64 && std::all_of(file.sha256.begin(), file.sha256.end(), [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                   });
        if (!hex)
            throw Refusal{Join(where, "sha256"), "not 64 lower-case hex digits"};
        // Checked last: every other problem of the entry refuses the index, whatever its url.
        std::string problem = CatalogueUrlProblem(file.url);
        if (!problem.empty())
            throw DroppedEntry{Join(where, "url"), "\"" + file.url + "\": " + problem};
        return file;
    }

    std::vector<std::string> Strings(const Json& value, const std::string& where, bool (*valid)(std::string_view),
                                     const char* form) const
    {
        std::vector<std::string> items;
        const Json& list = Array(value, where, limits.maxListItems);
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = where + "[" + std::to_string(i) + "]";
            std::string item = NonEmptyText(list[i], at, 64);
            if (!valid(item))
                throw Refusal{at, std::string("not ") + form};
            items.push_back(std::move(item));
        }
        return items;
    }

    CatalogueTexts Texts(const Json& value, const std::string& where, bool fallback) const
    {
        Object(value, where);
        CatalogueTexts texts;
        auto field = [&](const char* key, std::string& into, bool required) {
            const Json* found = Optional(value, key);
            if (!found && required)
                throw Refusal{Join(where, key), "missing"};
            if (found)
                into = required ? NonEmptyText(*found, Join(where, key), limits.maxTextBytes)
                                : Text(*found, Join(where, key), limits.maxTextBytes);
        };
        field("title", texts.title, fallback);
        field("description", texts.description, fallback);
        field("changes", texts.changes, false);
        return texts;
    }

    CatalogueEntry Entry(const Json& value, const std::string& where) const
    {
        Object(value, where);
        CatalogueEntry entry;
        entry.id = Id(Member(value, where, "id"), Join(where, "id"));
        const std::string textsAt = Join(where, "texts");
        const Json& texts = Object(Member(value, where, "texts"), textsAt);
        if (!texts.contains(CatalogueEntry::FallbackLocale))
            throw Refusal{Join(textsAt, CatalogueEntry::FallbackLocale), "missing"};
        for (auto& [locale, localeTexts] : texts.items()) {
            if (!IsLocaleName(locale))
                throw Refusal{Join(textsAt, locale.c_str()), "not a locale name such as en or pt-BR"};
            entry.texts[locale] =
                Texts(localeTexts, Join(textsAt, locale.c_str()), locale == CatalogueEntry::FallbackLocale);
        }
        entry.gameVersions = Strings(Member(value, where, "gameVersions"), Join(where, "gameVersions"), IsGameVersion,
                                     "a game version such as 1.20.0");
        entry.tags = Strings(
            Member(value, where, "tags"), Join(where, "tags"),
            [](std::string_view tag) { return std::all_of(tag.begin(), tag.end(), IsIdCharacter); },
            "lower-case letters, digits, '_' and '-'");
        entry.author = NonEmptyText(Member(value, where, "author"), Join(where, "author"), 256);
        entry.version = Text(Member(value, where, "version"), Join(where, "version"), 64);
        if (!IsPackVersion(entry.version))
            throw Refusal{Join(where, "version"), "not a version such as 1.2.0"};
        entry.updated = Time(Member(value, where, "updated"), Join(where, "updated"));
        if (const Json* downloads = Optional(value, "downloads"))
            entry.downloads = Unsigned(*downloads, Join(where, "downloads"));

        // Every field is read before the urls can drop the entry, so a refusal always wins over a drop.
        std::optional<DroppedEntry> dropped;
        auto file = [&](const Json& fileValue, const std::string& at) {
            try {
                return File(fileValue, at);
            } catch (const DroppedEntry& drop) {
                if (!dropped)
                    dropped = drop;
                return CatalogueFile{};
            }
        };
        entry.file = file(Member(value, where, "file"), Join(where, "file"));
        entry.thumbnail = file(Member(value, where, "thumbnail"), Join(where, "thumbnail"));
        const std::string shotsAt = Join(where, "screenshots");
        const Json& shots = Array(Member(value, where, "screenshots"), shotsAt, limits.maxListItems);
        for (size_t i = 0; i < shots.size(); ++i)
            entry.screenshots.push_back(file(shots[i], shotsAt + "[" + std::to_string(i) + "]"));
        if (dropped)
            throw *dropped;
        return entry;
    }

    CatalogueIndex Index(const Json& root) const
    {
        Object(root, "the top level");
        const Json& format = Member(root, "", "format");
        if (!format.is_number_unsigned())
            throw Refusal{"format", "not a non-negative integer"};
        if (format.get<std::uint64_t>() != CatalogueIndex::Format)
            throw Refusal{"format", std::to_string(format.get<std::uint64_t>()) +
                                        " is not the format this app reads (" + std::to_string(CatalogueIndex::Format) +
                                        ")"};
        CatalogueIndex index;
        index.sequence = Unsigned(Member(root, "", "sequence"), "sequence");
        index.generated = Time(Member(root, "", "generated"), "generated");
        const Json& addons = Array(Member(root, "", "addons"), "addons", limits.maxEntries);
        std::set<std::string, std::less<>> ids;
        for (size_t i = 0; i < addons.size(); ++i) {
            std::string where = "addons[" + std::to_string(i) + "]";
            try {
                CatalogueEntry entry = Entry(addons[i], where);
                if (!ids.insert(entry.id).second)
                    throw Refusal{where + ".id", "\"" + entry.id + "\" is the id of an earlier entry"};
                index.addons.push_back(std::move(entry));
            } catch (const DroppedEntry& drop) {
                index.warnings.push_back("Dropped the catalogue entry " + where + ": " + drop.where + " " + drop.cause);
            }
        }
        return index;
    }

private:
    static std::string Join(const std::string& where, const char* key)
    {
        return where.empty() ? key : where + "." + key;
    }

    const CatalogueLimits& limits;
};

platform::Error Refused(std::string where, std::string cause)
{
    return platform::Error{platform::ErrorKind::Invalid, "Refused the catalogue index at", std::move(where),
                           std::move(cause)};
}

OrderedJson FileJson(const CatalogueFile& file)
{
    return OrderedJson{{"url", file.url}, {"size", file.size}, {"sha256", file.sha256}};
}

} // namespace

platform::Result<CatalogueIndex> CatalogueIndex::Parse(std::string_view bytes, const CatalogueLimits& limits)
{
    if (bytes.size() > limits.maxBytes)
        return platform::Error{platform::ErrorKind::TooLarge, "Refused the catalogue index", "",
                               "it is larger than " + std::to_string(limits.maxBytes) + " bytes"};
    Json root;
    try {
        root = Json::parse(bytes);
    } catch (const Json::parse_error& error) {
        return platform::Error{platform::ErrorKind::Invalid, "Refused the catalogue index", "",
                               "it is not JSON (byte " + std::to_string(error.byte) + ")"};
    }
    try {
        return Reader(limits).Index(root);
    } catch (const Refusal& refusal) {
        return Refused(refusal.where, refusal.cause);
    }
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
