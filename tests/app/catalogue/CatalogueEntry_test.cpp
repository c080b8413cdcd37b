/*
 * Checks that a CatalogueEntry built from CatalogueEntryParts gives back the same values, falls
 * back to English titles, and owns its texts through copies and moves. Dragons() makes the sample
 * parts, and ExpectReadsAs compares an entry with the parts it came from, so the tests about
 * copies can use the same full comparison after the original is gone.
 */
#include "app/catalogue/CatalogueEntry.h"

#include "app/catalogue/CatalogueTime.h"
#include "support/Strings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Repeats one hex digit 64 times. The result is dereferenced unchecked, so the argument must be a
// lower-case hex digit.
platform::Sha256Digest Digest(char digit) { return *platform::Sha256Digest::FromHex(std::string(64, digit)); }

CatalogueEntryParts Dragons()
{
    CatalogueEntryParts parts;
    parts.id = "dragons";
    // Given out of name order; the German one without a title, the Russian one with a title only.
    parts.texts["ru"] = {"Драконы", "", ""};
    parts.texts["en"] = {"Dragons", "Tame and ride three kinds of dragons.", "Faster flight."};
    parts.texts["de"] = {"", "Zähme und reite Drachen.", ""};
    parts.gameVersions = {"1.20.0", "1.21.50"};
    parts.tags = {"creatures", "fantasy", "mobs"};
    parts.author = "Modshelf Studio";
    parts.version = "1.2.0";
    parts.updated = *ParseCatalogueTime("2024-05-01T12:00:00Z");
    // A count of zero that was given, which must not read back as no count; the bare entry further
    // down covers the other case.
    parts.downloads = 0;
    parts.file = {"addons/dragons.mcaddon", 1234, Digest('a')};
    parts.thumbnail = {"images/dragons-thumb.png", 5678, Digest('b')};
    // Every file has its own size and hash, so two files swapped inside the entry would be
    // noticed.
    parts.screenshots = {{"images/dragons-1.png", 100, Digest('c')},
                         {"https://cdn.example.org/dragons-2.png", 200, Digest('d')},
                         {"images/dragons-3.png", 300, Digest('e')}};
    return parts;
}

void ExpectSameFile(const CatalogueFile& read, const CatalogueFile& given)
{
    EXPECT_EQ(read.url, given.url);
    EXPECT_EQ(read.size, given.size);
    EXPECT_EQ(read.sha256, given.sha256);
}

// Suits only parts with texts in de, en and ru, because the list of locales at the end is fixed.
void ExpectReadsAs(const CatalogueEntry& entry, const CatalogueEntryParts& parts)
{
    EXPECT_EQ(entry.Id(), parts.id);
    EXPECT_EQ(entry.Author(), parts.author);
    EXPECT_EQ(entry.Version(), parts.version);
    EXPECT_EQ(entry.Updated(), parts.updated);
    EXPECT_EQ(entry.Downloads(), parts.downloads);
    EXPECT_EQ(Strings(entry.GameVersions()), parts.gameVersions);
    EXPECT_EQ(Strings(entry.Tags()), parts.tags);
    ExpectSameFile(entry.File(), parts.file);
    ExpectSameFile(entry.Thumbnail(), parts.thumbnail);
    ASSERT_EQ(entry.Screenshots().size(), parts.screenshots.size());
    for (size_t i = 0; i < parts.screenshots.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameFile(entry.Screenshots()[i], parts.screenshots[i]);
    }
    std::vector<std::string> locales;
    for (const CatalogueEntry::LocaleTexts& texts : entry.Locales()) {
        SCOPED_TRACE(texts.locale);
        // Throws, and so fails the test, if the entry lists a locale that the parts do not have.
        const CatalogueTexts& given = parts.texts.at(std::string(texts.locale));
        EXPECT_EQ(texts.title, given.title);
        EXPECT_EQ(texts.description, given.description);
        EXPECT_EQ(texts.changes, given.changes);
        locales.emplace_back(texts.locale);
    }
    // The locales come out sorted by name, although Dragons() fills them in another order.
    EXPECT_EQ(locales, (std::vector<std::string>{"de", "en", "ru"}));
}

void ExpectReadsAsDragons(const CatalogueEntry& entry) { ExpectReadsAs(entry, Dragons()); }

} // namespace

TEST(CatalogueEntry, ReadsBackEveryFieldOfItsParts)
{
    CatalogueEntryParts longer = Dragons();
    // Past what two-byte offsets reach.
    longer.texts["de"].description = std::string(70'000, 'x');
    // A two-byte offset ends at 65,535, so the 70,000 characters of the second set are out of its
    // reach.
    for (const CatalogueEntryParts& parts : {Dragons(), longer}) {
        SCOPED_TRACE(parts.texts.at("de").description.size());
        ExpectReadsAs(CatalogueEntry(parts), parts);
        ExpectReadsAs(CatalogueEntry(CatalogueEntry(parts)), parts);
    }

    // Empty texts and lists, and no count at all, keep their places too.
    CatalogueEntryParts bare;
    bare.texts["en"] = {"Bare", "", ""};
    CatalogueEntry entry(bare);
    EXPECT_EQ(entry.Id(), "");
    // No value at all, unlike the zero that Dragons() gives.
    EXPECT_FALSE(entry.Downloads());
    EXPECT_TRUE(entry.GameVersions().empty());
    EXPECT_TRUE(entry.Tags().empty());
    EXPECT_TRUE(entry.Screenshots().empty());
    EXPECT_EQ(entry.File().url, "");
    ASSERT_EQ(entry.Locales().size(), 1u);
    EXPECT_EQ(entry.Locales()[0].title, "Bare");
}

TEST(CatalogueEntry, TitlesFallBackToEnglishWhereALocaleHasNone)
{
    const CatalogueEntry entry(Dragons());
    struct Case {
        const char* locale;
        const char* title;
    };
    // German has texts but an empty title, Spanish has no texts at all; both end at the English
    // title. Russian keeps its own, though its other fields are empty.
    for (const Case& c : {Case{"en", "Dragons"}, Case{"ru", "Драконы"}, Case{"de", "Dragons"}, Case{"es", "Dragons"}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(entry.TitleFor(c.locale), c.title);
        EXPECT_EQ(entry.TextsFor(c.locale).title, c.title);
    }
}

TEST(CatalogueEntry, CopiesHoldTheirOwnTextsOnceTheOriginalIsGone)
{
    // Kept on the heap so that it can be destroyed while the copies live on.
    auto original = std::make_unique<CatalogueEntry>(Dragons());
    CatalogueEntry copied(*original);
    CatalogueEntryParts other;
    other.id = "castle";
    // Starts with an id of its own, so the assignment has to replace a value already held.
    CatalogueEntry assigned(other);
    assigned = *original;
    // Equal text would not show who owns it; different addresses prove that the copies have
    // storage of their own.
    EXPECT_NE(copied.Id().data(), original->Id().data());
    EXPECT_NE(assigned.Id().data(), original->Id().data());
    original.reset();
    ExpectReadsAsDragons(copied);
    ExpectReadsAsDragons(assigned);

    // One moved from reads as empty and can still be copied and given a value.
    CatalogueEntry moved = std::move(copied);
    ExpectReadsAsDragons(moved);
    // Reading the moved-from entry is deliberate here: it must act as an empty one, not merely be
    // fit for destruction.
    CatalogueEntry empty(copied);
    EXPECT_EQ(empty.Id(), "");
    EXPECT_TRUE(empty.Locales().empty());
    EXPECT_TRUE(empty.Screenshots().empty());
    copied = moved;
    ExpectReadsAsDragons(copied);
}
