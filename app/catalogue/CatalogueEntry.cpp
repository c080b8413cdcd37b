/*
 * Packs one add-on's parts into a single heap buffer and reads them back as views. The constructor
 * walks the texts twice through EachText, first to size the buffer, then to fill it. Reading goes
 * by a text's number: Text takes its bounds from End and its bytes from Characters, and the
 * locale, title and screenshot lookups build on it. Writer and readers share the layout by
 * convention alone, so a new order in EachText needs the same change in the number arithmetic here
 * and in the header.
 */
#include "app/catalogue/CatalogueEntry.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace {

// The digests go into the buffer and out of it by memcpy, which is defined only for trivially
// copyable types.
static_assert(std::is_trivially_copyable_v<platform::Sha256Digest>);

// Every text of `parts` in the order the buffer keeps them.
template <typename Visit>
void EachText(const CatalogueEntryParts& parts, Visit&& visit)
{
    // These five must keep the order of IdText to ThumbnailUrlText, the numbers they are read by.
    for (const std::string* text : {&parts.id, &parts.author, &parts.version, &parts.file.url, &parts.thumbnail.url})
        visit(*text);
    for (const auto& [locale, texts] : parts.texts) {
        visit(locale);
        visit(texts.title);
        visit(texts.description);
        visit(texts.changes);
    }
    for (const std::string& text : parts.gameVersions)
        visit(text);
    for (const std::string& text : parts.tags)
        visit(text);
    for (const CatalogueFile& shot : parts.screenshots)
        visit(shot.url);
}

template <typename T>
T Load(const char* at)
{
    // Copied out rather than read through a cast pointer, as values may lie unaligned: with 9
    // texts of two-byte ends the first screenshot record starts at 16 + 18 = 34, no multiple of 8.
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

CatalogueEntry::CatalogueEntry(const CatalogueEntryParts& parts)
    : updated(parts.updated), downloads(parts.downloads.value_or(0)), fileSize(parts.file.size),
      thumbnailSize(parts.thumbnail.size), fileSha256(parts.file.sha256), thumbnailSha256(parts.thumbnail.sha256),
      counted(parts.downloads.has_value())
{
    Header header{static_cast<std::uint32_t>(parts.texts.size()), static_cast<std::uint32_t>(parts.gameVersions.size()),
                  static_cast<std::uint32_t>(parts.tags.size()), static_cast<std::uint32_t>(parts.screenshots.size())};
    size_t texts = 0;
    size_t characters = 0;
    EachText(parts, [&](const std::string& text) {
        ++texts;
        characters += text.size();
    });
    // A total of 65,535 still fits two-byte ends; one more widens all of them, not just the large
    // ones.
    wideEnds = characters > std::numeric_limits<std::uint16_t>::max();
    size_t endBytes = wideEnds ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    size_t start = sizeof(Header) + texts * endBytes + parts.screenshots.size() * ScreenshotBytes;
    // Checked before the allocation and before `end`, which has 32 bits, adds up the same sizes.
    if (characters > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("A catalogue entry's texts pass 4 GiB.");

    data = std::make_unique_for_overwrite<char[]>(start + characters);
    char* at = data.get();
    std::memcpy(at, &header, sizeof header);
    at += sizeof header;
    char* chars = data.get() + start;
    std::uint32_t end = 0;
    EachText(parts, [&](const std::string& text) {
        std::memcpy(chars + end, text.data(), text.size());
        // Stored after adding, so it is where this text stops: texts of 2, 3 and 0 bytes give 2, 5
        // and 5.
        end += static_cast<std::uint32_t>(text.size());
        if (wideEnds) {
            std::memcpy(at, &end, sizeof end);
        } else {
            auto narrow = static_cast<std::uint16_t>(end);
            std::memcpy(at, &narrow, sizeof narrow);
        }
        at += endBytes;
    });
    // `at` has passed the last end offset and stands on the first record. Records follow the order
    // of the urls in EachText, which is how ScreenshotAt pairs them.
    for (const CatalogueFile& shot : parts.screenshots) {
        std::memcpy(at, &shot.size, sizeof shot.size);
        std::memcpy(at + sizeof shot.size, &shot.sha256, sizeof shot.sha256);
        at += ScreenshotBytes;
    }
}

CatalogueEntry::CatalogueEntry(const CatalogueEntry& other)
    : updated(other.updated), downloads(other.downloads), fileSize(other.fileSize), thumbnailSize(other.thumbnailSize),
      fileSha256(other.fileSha256), thumbnailSha256(other.thumbnailSha256), counted(other.counted),
      wideEnds(other.wideEnds)
{
    if (other.data) {
        size_t bytes = other.BufferBytes();
        data = std::make_unique_for_overwrite<char[]>(bytes);
        std::memcpy(data.get(), other.data.get(), bytes);
    }
}

CatalogueEntry& CatalogueEntry::operator=(const CatalogueEntry& other)
{
    // The copy is complete before the move assignment touches this entry, so a failed allocation
    // leaves it as it was.
    if (this != &other)
        *this = CatalogueEntry(other);
    return *this;
}

// Without a buffer all counts are zero, so the ranges over a moved-from entry are empty.
CatalogueEntry::Header CatalogueEntry::Head() const { return data ? Load<Header>(data.get()) : Header{}; }

std::uint32_t CatalogueEntry::TextCount() const
{
    Header header = Head();
    // 2 locales, 3 game versions, 1 tag and 2 screenshots make 5 + 8 + 3 + 1 + 2 = 19 texts.
    return FirstLocaleText + 4 * header.locales + header.gameVersions + header.tags + header.screenshots;
}

std::uint32_t CatalogueEntry::End(std::uint32_t text) const
{
    const char* ends = data.get() + sizeof(Header);
    return wideEnds ? Load<std::uint32_t>(ends + text * sizeof(std::uint32_t))
                    : Load<std::uint16_t>(ends + text * sizeof(std::uint16_t));
}

const char* CatalogueEntry::Records() const
{
    return data.get() + sizeof(Header) + TextCount() * (wideEnds ? sizeof(std::uint32_t) : sizeof(std::uint16_t));
}

const char* CatalogueEntry::Characters() const { return Records() + Head().screenshots * ScreenshotBytes; }

size_t CatalogueEntry::BufferBytes() const
{
    // The last end equals the length of all characters. TextCount is at least 5, so the
    // subtraction cannot wrap.
    return static_cast<size_t>(Characters() - data.get()) + End(TextCount() - 1);
}

std::string_view CatalogueEntry::Text(std::uint32_t index) const
{
    if (!data)
        return {};
    std::uint32_t begin = index == 0 ? 0 : End(index - 1);
    return {Characters() + begin, End(index) - begin};
}

CatalogueEntry::LocaleTexts CatalogueEntry::LocaleAt(std::uint32_t index) const
{
    std::uint32_t first = FirstLocaleText + 4 * index;
    return {Text(first), Text(first + 1), Text(first + 2), Text(first + 3)};
}

std::optional<CatalogueEntry::LocaleTexts> CatalogueEntry::Find(std::string_view locale) const
{
    for (const LocaleTexts& texts : Locales()) {
        if (texts.locale == locale)
            return texts;
    }
    return std::nullopt;
}

CatalogueFile CatalogueEntry::ScreenshotAt(std::uint32_t index) const
{
    // The urls are the last texts: of 19 texts with 2 screenshots, they are numbers 17 and 18.
    const char* record = Records() + index * ScreenshotBytes;
    return {std::string(Text(TextCount() - Head().screenshots + index)), Load<std::uint64_t>(record),
            Load<platform::Sha256Digest>(record + sizeof(std::uint64_t))};
}

CatalogueTexts CatalogueEntry::TextsFor(std::string_view locale) const
{
    std::optional<LocaleTexts> fallback = Find(FallbackLocale);
    std::optional<LocaleTexts> own = Find(locale);
    // Chosen field by field: a locale with a title but no changes keeps its title and takes the
    // fallback's changes.
    auto pick = [&](std::string_view LocaleTexts::*field) {
        return std::string(own && !((*own).*field).empty() ? (*own).*field : fallback ? (*fallback).*field : "");
    };
    return {pick(&LocaleTexts::title), pick(&LocaleTexts::description), pick(&LocaleTexts::changes)};
}

std::string_view CatalogueEntry::TitleFor(std::string_view locale) const
{
    // The view points into the entry's buffer, not into `own`, so it outlives this call.
    if (std::optional<LocaleTexts> own = Find(locale); own && !own->title.empty())
        return own->title;
    std::optional<LocaleTexts> fallback = Find(FallbackLocale);
    return fallback ? fallback->title : std::string_view();
}
