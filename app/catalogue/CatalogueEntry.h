#pragma once

// One add-on of an online catalogue, as its index describes it (see docs/catalogue.md), checked by
// CatalogueIndex::Parse before anyone sees it, so every id, url, size and hash here has its documented form.
// A catalogue holds tens of thousands of these for as long as it runs, so an entry keeps all its texts, urls and
// screenshots in one buffer of its own, sized once, and hands them out as views valid as long as the entry; only
// what every entry has, once, stands beside it. A copy copies the buffer. Made from CatalogueEntryParts.

#include "app/catalogue/CatalogueEntryParts.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <string_view>

class CatalogueEntry {
public:
    // The locale every entry has, whose texts stand in for a field another locale leaves out.
    static constexpr const char* FallbackLocale = "en";

    // One locale's texts as given; a field left out is empty.
    struct LocaleTexts {
        std::string_view locale;
        std::string_view title;
        std::string_view description;
        std::string_view changes;
    };

    // Throws std::length_error for an entry whose texts together pass 4 GiB.
    explicit CatalogueEntry(const CatalogueEntryParts& parts);
    CatalogueEntry(const CatalogueEntry& other);
    CatalogueEntry& operator=(const CatalogueEntry& other);
    CatalogueEntry(CatalogueEntry&&) noexcept = default;
    CatalogueEntry& operator=(CatalogueEntry&&) noexcept = default;
    ~CatalogueEntry() = default;

    std::string_view Id() const { return Text(IdText); }
    std::string_view Author() const { return Text(AuthorText); }
    std::string_view Version() const { return Text(VersionText); }
    std::chrono::sys_seconds Updated() const { return updated; }
    std::optional<std::uint64_t> Downloads() const { return counted ? std::optional(downloads) : std::nullopt; }
    CatalogueFile File() const { return {std::string(Text(FileUrlText)), fileSize, fileSha256}; }
    CatalogueFile Thumbnail() const { return {std::string(Text(ThumbnailUrlText)), thumbnailSize, thumbnailSha256}; }

    // As given, by locale in name order; FallbackLocale is always there with a title and a description.
    auto Locales() const;
    auto GameVersions() const;
    auto Tags() const;
    auto Screenshots() const;

    // The texts for `locale`, each field taken from FallbackLocale where `locale` lacks it or is not given at all.
    CatalogueTexts TextsFor(std::string_view locale) const;
    // TextsFor(locale).title without copying any text; valid as long as the entry.
    std::string_view TitleFor(std::string_view locale) const;

private:
    // The buffer opens with these, then each text's end offset (a text starts where the one before it ends; two
    // bytes each unless the characters pass 64 KiB, as only an entry of several very long texts does), then each
    // screenshot's size and SHA-256, then the characters. The texts come in this order, then four per locale (its
    // name, title, description, changes), the game versions, the tags and the screenshots' urls.
    struct Header {
        std::uint32_t locales = 0;
        std::uint32_t gameVersions = 0;
        std::uint32_t tags = 0;
        std::uint32_t screenshots = 0;
    };
    enum : std::uint32_t { IdText, AuthorText, VersionText, FileUrlText, ThumbnailUrlText, FirstLocaleText };
    static constexpr size_t ScreenshotBytes = sizeof(std::uint64_t) + sizeof(platform::Sha256Digest);

    Header Head() const;
    std::uint32_t TextCount() const;
    std::string_view Text(std::uint32_t index) const;
    auto Texts(std::uint32_t first, std::uint32_t count) const;
    LocaleTexts LocaleAt(std::uint32_t index) const;
    // Null when the entry does not give `locale`.
    std::optional<LocaleTexts> Find(std::string_view locale) const;
    CatalogueFile ScreenshotAt(std::uint32_t index) const;
    std::uint32_t End(std::uint32_t text) const;
    const char* Records() const;
    const char* Characters() const;
    size_t BufferBytes() const;

    // Null only in an entry moved from.
    std::unique_ptr<char[]> data;
    std::chrono::sys_seconds updated{};
    std::uint64_t downloads = 0;
    std::uint64_t fileSize = 0;
    std::uint64_t thumbnailSize = 0;
    platform::Sha256Digest fileSha256;
    platform::Sha256Digest thumbnailSha256;
    // Whether `downloads` holds the index's count; whether the end offsets take four bytes.
    bool counted = false;
    bool wideEnds = false;
};

// Random-access ranges of views into the entry, each valid as long as the entry.
inline auto CatalogueEntry::Texts(std::uint32_t first, std::uint32_t count) const
{
    return std::views::iota(first, first + count) | std::views::transform([this](std::uint32_t i) { return Text(i); });
}

inline auto CatalogueEntry::Locales() const
{
    return std::views::iota(std::uint32_t{0}, Head().locales) |
           std::views::transform([this](std::uint32_t i) { return LocaleAt(i); });
}

inline auto CatalogueEntry::GameVersions() const
{
    return Texts(FirstLocaleText + 4 * Head().locales, Head().gameVersions);
}

inline auto CatalogueEntry::Tags() const
{
    Header header = Head();
    return Texts(FirstLocaleText + 4 * header.locales + header.gameVersions, header.tags);
}

// Each a copy of its url beside its size and hash.
inline auto CatalogueEntry::Screenshots() const
{
    return std::views::iota(std::uint32_t{0}, Head().screenshots) |
           std::views::transform([this](std::uint32_t i) { return ScreenshotAt(i); });
}
