/*
 * Reads the index from the events of a JSON scan, without building a tree of it. Run starts
 * platform::ScanJson, which calls the handlers below; `frames` holds the objects and arrays now
 * open. Key notes which field comes next, Next turns that note or the place in a list into a Frame
 * for the value, and the handler stores the value in `entry` or `index` or refuses it. Close
 * checks an object for missing keys and, at the end of an entry, keeps or drops it. A refusal is
 * thrown as a Refusal from any depth and becomes an Error in Run.
 */
#include "app/catalogue/CatalogueIndexReader.h"

#include "app/catalogue/CatalogueTime.h"
#include "app/catalogue/CatalogueUrl.h"
#include "app/catalogue/GameVersion.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

using Field = CatalogueIndexReader::Field;
using KnownKey = CatalogueIndexReader::KnownKey;

// A field that refuses the index: where it is and why.
struct Refusal {
    std::string where;
    std::string cause;
};

// In the order a missing one is named.
constexpr std::array RootKeys{KnownKey{"format", Field::Format, true}, KnownKey{"sequence", Field::Sequence, true},
                              KnownKey{"generated", Field::Generated, true}, KnownKey{"addons", Field::Addons, true}};
// For the second pass in Read, to which all other root keys are unknown and so skipped.
constexpr std::array FormatKey{RootKeys[0]};
constexpr std::array EntryKeys{KnownKey{"id", Field::Id, true},
                               KnownKey{"texts", Field::Texts, true},
                               KnownKey{"gameVersions", Field::GameVersions, true},
                               KnownKey{"tags", Field::Tags, true},
                               KnownKey{"author", Field::Author, true},
                               KnownKey{"version", Field::Version, true},
                               KnownKey{"updated", Field::Updated, true},
                               KnownKey{"downloads", Field::Downloads, false},
                               KnownKey{"file", Field::File, true},
                               KnownKey{"thumbnail", Field::Thumbnail, true},
                               KnownKey{"screenshots", Field::Screenshots, true}};
// Required of the fallback locale only.
constexpr std::array LocaleKeys{KnownKey{"title", Field::Title, true},
                                KnownKey{"description", Field::Description, true},
                                KnownKey{"changes", Field::Changes, false}};
constexpr std::array FileKeys{KnownKey{"url", Field::Url, true}, KnownKey{"size", Field::Size, true},
                              KnownKey{"sha256", Field::Sha256, true}};

// What a field's value must be, as the refusal of another says it.
const char* Expected(Field field)
{
    switch (field) {
    case Field::Format:
    case Field::Sequence:
    case Field::Downloads:
    case Field::Size: return "not a non-negative integer";
    case Field::Root:
    case Field::Entry:
    case Field::Texts:
    case Field::Locale:
    case Field::File:
    case Field::Thumbnail:
    case Field::Screenshot: return "not an object";
    case Field::Addons:
    case Field::GameVersions:
    case Field::Tags:
    case Field::Screenshots: return "not an array";
    default: return "not a string";
    }
}

// What the items of a list are; Skip for a field that is not a list.
Field ItemOf(Field list)
{
    switch (list) {
    case Field::Addons: return Field::Entry;
    case Field::GameVersions: return Field::GameVersion;
    case Field::Tags: return Field::Tag;
    case Field::Screenshots: return Field::Screenshot;
    default: return Field::Skip;
    }
}

bool IsIdCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

// True for an empty text too, so callers refuse that first through Text.
bool IsId(std::string_view text) { return std::all_of(text.begin(), text.end(), IsIdCharacter); }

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

} // namespace

CatalogueIndexReader::CatalogueIndexReader(const CatalogueLimits& l, std::span<const KnownKey> keys,
                                           const CatalogueIndex::Passed& p)
    : limits(l), rootKeys(keys), passed(p)
{}

platform::Result<CatalogueIndex> CatalogueIndexReader::Read(std::string_view bytes, const CatalogueLimits& limits,
                                                            const CatalogueIndex::Passed& passed)
{
    platform::Result<CatalogueIndex> read = CatalogueIndexReader(limits, RootKeys, passed).Run(bytes);
    if (read)
        return read;
    // A text that is not JSON, or of another format, is refused as such whatever field came first: a later
    // format may shape its entries otherwise.
    platform::Result<CatalogueIndex> format = CatalogueIndexReader(limits, FormatKey).Run(bytes);
    // The second pass gathers no entries; its success just shows that the format is sound, and
    // then the first refusal stands. An index of format 2 whose first entry lacks "file" is thus
    // refused for its format, even where "addons" comes before "format".
    return format ? read : format;
}

platform::Result<CatalogueIndex> CatalogueIndexReader::Run(std::string_view bytes)
{
    try {
        if (std::optional<size_t> stopped = platform::ScanJson(bytes, *this))
            return platform::Error{platform::ErrorKind::Invalid, "Refused the catalogue index", "",
                                   "it is not JSON (byte " + std::to_string(*stopped) + ")"};
    } catch (const Refusal& refusal) {
        return platform::Error{platform::ErrorKind::Invalid, "Refused the catalogue index at", refusal.where,
                               refusal.cause};
    }
    // The list grew by doubling; what is held for as long as the index is should be no more than it needs.
    index.addons.shrink_to_fit();
    // `index` is a member, so without the move it would be copied. The reader is spent afterwards.
    return std::move(index);
}

// Tells what the value now starting is. Each value handler calls it exactly once, since the call
// also counts the items of a list.
CatalogueIndexReader::Frame CatalogueIndexReader::Next()
{
    if (skipped > 0)
        return {};
    if (frames.empty())
        return Frame(Field::Root);
    Frame& parent = frames.back();
    Field item = ItemOf(parent.field);
    if (item == Field::Skip)
        return Frame(pendingField, pendingKey);
    size_t max = parent.field == Field::Addons ? limits.maxEntries : limits.maxListItems;
    // `items` counts those before this one: with a limit of 64, items 0 to 63 pass and the next is
    // refused under the path of the list itself.
    if (parent.items == max)
        Refuse(Where(), "more than " + std::to_string(max) + " items");
    return Frame(item, parent.items++);
}

void CatalogueIndexReader::Other(const Frame& value) const
{
    // An unknown key may have a value of any type; in a known field the wrong type refuses the
    // index.
    if (value.field != Field::Skip)
        Refuse(Where(&value), Expected(value.field));
}

// Null does not stand for a missing field: even the optional "downloads" is refused when it is
// null.
void CatalogueIndexReader::Null() { Other(Next()); }

void CatalogueIndexReader::Boolean(bool) { Other(Next()); }

void CatalogueIndexReader::OtherNumber(std::string_view) { Other(Next()); }

void CatalogueIndexReader::Unsigned(std::uint64_t value)
{
    Frame at = Next();
    switch (at.field) {
    case Field::Format:
        if (value != CatalogueIndex::Format)
            Refuse(Where(&at), std::to_string(value) + " is not the format this app reads (" +
                                   std::to_string(CatalogueIndex::Format) + ")");
        break;
    case Field::Sequence: index.sequence = value; break;
    case Field::Downloads: entry.downloads = value; break;
    // `file` is the file object StartObject opened last, which is the one this key belongs to, as
    // file objects do not nest.
    case Field::Size: file->size = value; break;
    default: Other(at);
    }
}

void CatalogueIndexReader::String(std::string_view value)
{
    Frame at = Next();
    switch (at.field) {
    case Field::Generated: index.generated = Time(value, at); break;
    case Field::Id:
        entry.id = Text(value, at, 64, true);
        if (!IsId(entry.id))
            Refuse(Where(&at), "not lower-case letters, digits, '_' and '-'");
        break;
    case Field::Title:
    case Field::Description:
    case Field::Changes: {
        // The innermost frame is the locale object, and its key is the locale's name. The fallback
        // needs some text in its title and description; in another locale an empty field is taken,
        // and TextsFor fills it from the fallback.
        bool required = at.field != Field::Changes && frames.back().key == CatalogueEntry::FallbackLocale;
        std::string& into = at.field == Field::Title         ? texts->title
                            : at.field == Field::Description ? texts->description
                                                             : texts->changes;
        into = Text(value, at, limits.maxTextBytes, required);
        break;
    }
    case Field::GameVersion:
        entry.gameVersions.push_back(Text(value, at, 64, true));
        if (!IsGameVersion(entry.gameVersions.back()))
            Refuse(Where(&at), "not a game version such as 1.20.0");
        break;
    case Field::Tag:
        entry.tags.push_back(Text(value, at, 64, true));
        if (!IsId(entry.tags.back()))
            Refuse(Where(&at), "not lower-case letters, digits, '_' and '-'");
        break;
    case Field::Author: entry.author = Text(value, at, 256, true); break;
    case Field::Version:
        // Text may let an empty version through here because IsPackVersion refuses it.
        entry.version = Text(value, at, 64, false);
        if (!IsPackVersion(entry.version))
            Refuse(Where(&at), "not a version such as 1.2.0");
        break;
    case Field::Updated: entry.updated = Time(value, at); break;
    // Whether the address is allowed is settled in Close, since that drops the entry instead of
    // refusing the index.
    case Field::Url: file->url = Text(value, at, 4096, true); break;
    case Field::Sha256:
        if (auto digest = platform::Sha256Digest::FromHex(value))
            file->sha256 = *digest;
        else
            Refuse(Where(&at), "not 64 lower-case hex digits");
        break;
    default: Other(at);
    }
}

void CatalogueIndexReader::StartObject()
{
    Frame at = Next();
    switch (at.field) {
    // Skipped values get no frame, just a depth: {"a": [1]} under an unknown key takes `skipped`
    // to 1, 2, 1 and 0, and the key after it is read again.
    case Field::Skip: ++skipped; return;
    case Field::Entry:
        // Lists are appended to and locales added, so nothing of the entry before may remain.
        entry = CatalogueEntryParts{};
        dropped.reset();
        break;
    case Field::File: file = &entry.file; break;
    case Field::Thumbnail: file = &entry.thumbnail; break;
    // Growing the list can move earlier shots, but `file` is needed only until this one closes,
    // before another is added.
    case Field::Screenshot: file = &entry.screenshots.emplace_back(); break;
    case Field::Root:
    case Field::Texts:
    case Field::Locale: break;
    default: Other(at); return;
    }
    // Opened only once accepted: Where(&at) adds `at` to the open frames and would name it twice
    // if it were already among them.
    frames.push_back(at);
}

void CatalogueIndexReader::StartArray()
{
    Frame at = Next();
    switch (at.field) {
    case Field::Skip: ++skipped; return;
    case Field::Addons:
    case Field::GameVersions:
    case Field::Tags:
    case Field::Screenshots: frames.push_back(at); return;
    default: Other(at);
    }
}

void CatalogueIndexReader::Key(std::string_view name)
{
    if (skipped > 0)
        return;
    Frame& object = frames.back();
    // The keys of this object are data, locale names, and are looked up in no table.
    if (object.field == Field::Texts) {
        Frame at(Field::Locale, name);
        if (!IsLocaleName(name))
            Refuse(Where(&at), "not a locale name such as en or pt-BR");
        auto [slot, added] = entry.texts.try_emplace(std::string(name));
        if (!added)
            Refuse(Where(&at), "given twice");
        pendingField = Field::Locale;
        // Both point into the map's node, which stays in place as other locales are added; `name`
        // belongs to the scan and may not last.
        pendingKey = slot->first;
        texts = &slot->second;
        return;
    }
    std::span<const KnownKey> keys = Keys(object.field);
    auto known = std::find_if(keys.begin(), keys.end(), [&](const KnownKey& k) { return k.name == name; });
    if (known == keys.end()) {
        pendingField = Field::Skip;
        return;
    }
    // A key's bit is its place in its table: "version", sixth in EntryKeys, has 1 << 5 = 32. Close
    // tests `met` by the same places, and 32 bits allow a table at most 32 keys.
    std::uint32_t bit = std::uint32_t{1} << (known - keys.begin());
    if (object.met & bit) {
        Frame at(Field::Skip, known->name);
        Refuse(Where(&at), "given twice");
    }
    object.met |= bit;
    pendingField = known->field;
    pendingKey = known->name;
}

void CatalogueIndexReader::EndObject()
{
    if (skipped > 0)
        --skipped;
    else
        Close();
}

void CatalogueIndexReader::EndArray()
{
    // An array has no required keys to check, so its frame is just removed.
    if (skipped > 0)
        --skipped;
    else
        frames.pop_back();
}

void CatalogueIndexReader::Passed(std::size_t offset)
{
    // Every string is copied into the entry's parts as it is met, and keys are views of the tables or of the
    // parts' own locales, so nothing here views the text behind the scan.
    constexpr size_t Step = size_t{1} << 20;
    // Told in steps of at least 1 MiB: counted from 0, an offset of 600,000 is held back and one
    // of 1,100,000 is passed on. A shorter rest at the end goes untold.
    if (passed && offset - told >= Step) {
        told = offset;
        passed(offset);
    }
}

void CatalogueIndexReader::Close()
{
    const Frame& object = frames.back();
    std::span<const KnownKey> keys = Keys(object.field);
    // Required keys bind in all objects but a locale other than the fallback, which may leave out
    // any field.
    bool fallback = object.field != Field::Locale || object.key == CatalogueEntry::FallbackLocale;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].required && fallback && !(object.met & (std::uint32_t{1} << i))) {
            Frame at(Field::Skip, keys[i].name);
            Refuse(Where(&at), "missing");
        }
    }
    switch (object.field) {
    case Field::Texts:
        // Keys has no table for this object, so the one name it must have is checked here.
        if (!entry.texts.contains(CatalogueEntry::FallbackLocale)) {
            Frame at(Field::Skip, CatalogueEntry::FallbackLocale);
            Refuse(Where(&at), "missing");
        }
        break;
    case Field::File:
    case Field::Thumbnail:
    case Field::Screenshot:
        // Only once the file is otherwise sound, and the entry waits for its other fields: a refusal always
        // wins over a drop.
        if (std::string problem = CatalogueUrlProblem(file->url); !problem.empty() && !dropped) {
            Frame at(Field::Skip, "url");
            dropped = Where(&at) + " \"" + file->url + "\": " + problem;
        }
        break;
    case Field::Entry:
        if (dropped) {
            index.warnings.push_back("Dropped the catalogue entry " + Where() + ": " + *dropped);
        } else {
            // `ids` holds kept entries only, so a dropped one does not block a later entry with
            // the same id.
            if (ids.contains(entry.id)) {
                Frame at(Field::Skip, "id");
                Refuse(Where(&at), "\"" + entry.id + "\" is the id of an earlier entry");
            }
            // Taken from the stored entry, whose buffer stays in place when `addons` grows, so a
            // view of the id remains valid; entry.id is reset when the next entry starts.
            ids.insert(index.addons.emplace_back(entry).Id());
        }
        break;
    default: break;
    }
    // Comes last, as `object` and the paths built above still need this frame.
    frames.pop_back();
}

std::span<const CatalogueIndexReader::KnownKey> CatalogueIndexReader::Keys(Field object) const
{
    switch (object) {
    case Field::Root: return rootKeys;
    case Field::Entry: return EntryKeys;
    case Field::Locale: return LocaleKeys;
    case Field::File:
    case Field::Thumbnail:
    case Field::Screenshot: return FileKeys;
    default: return {};
    }
}

std::string CatalogueIndexReader::Where(const Frame* value) const
{
    std::string where;
    auto step = [&where](const Frame& at) {
        if (at.item) {
            where += '[';
            where += std::to_string(*at.item);
            where += ']';
        } else if (!at.key.empty()) {
            if (!where.empty())
                where += '.';
            where += at.key;
        }
    };
    // For addons[3].file.url the root adds nothing, "addons" its key, the entry its place in
    // brackets, "file" a dot and its key, and `value` the final "url".
    for (const Frame& open : frames)
        step(open);
    if (value)
        step(*value);
    return where.empty() ? "the top level" : where;
}

std::string CatalogueIndexReader::Text(std::string_view value, const Frame& at, size_t max, bool nonEmpty) const
{
    // Measured on the view, so nothing too long is copied. The limit is in bytes, and a letter
    // outside ASCII takes several in UTF-8.
    if (value.size() > max)
        Refuse(Where(&at), "longer than " + std::to_string(max) + " bytes");
    if (nonEmpty && value.empty())
        Refuse(Where(&at), "empty");
    return std::string(value);
}

std::chrono::sys_seconds CatalogueIndexReader::Time(std::string_view value, const Frame& at) const
{
    if (value.size() > 64)
        Refuse(Where(&at), "longer than 64 bytes");
    auto time = ParseCatalogueTime(value);
    if (!time)
        Refuse(Where(&at), "not a UTC time such as 2024-05-01T12:00:00Z");
    // Reached only with a time, since Refuse throws.
    return *time;
}

void CatalogueIndexReader::Refuse(std::string where, std::string cause) const
{
    // Callers count on this not returning: they go on as if the value were sound.
    throw Refusal{std::move(where), std::move(cause)};
}
