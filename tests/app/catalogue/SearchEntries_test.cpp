#include "app/catalogue/SearchEntries.h"

#include "app/catalogue/Catalogue.h"
#include "platform/localization/Localization.h"
#include "support/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SearchEntriesTest : ::testing::Test {
    void SetUp() override
    {
        dir.Write("localization/locales.json",
                  R"([{"code": "en", "name": "English"}, {"code": "de", "name": "Deutsch"},)"
                  R"( {"code": "ru", "name": "Русский"}])");
        dir.Write("localization/en/Translations.json",
                  R"({"mod_title_1": "Dragons", "mod_descr_1": "Tame them.", "mod_title_2": "Furniture"})");
        // German lacks the second entry; Russian has a title without its description.
        dir.Write("localization/de/Translations.json", R"({"mod_title_1": "Drachen", "mod_descr_1": "Zähme sie."})");
        dir.Write("localization/ru/Translations.json", R"({"mod_title_1": "Драконы"})");
        localization.Load(dir.Path());
        localization.SetSelectedLocale(localization.LocaleByCode("de"));
        catalogue.SetBuiltIn({{"01_Dragons.mcaddon"}, {"02_Furniture.mcaddon"}, {"03_Unnamed.mcaddon"}});
        auto index = std::make_shared<CatalogueIndex>();
        CatalogueEntryParts online;
        online.id = "wyverns";
        online.texts["en"] = {"Wyverns", "Winged.", ""};
        online.tags = {"creatures"};
        index->addons.emplace_back(online);
        catalogue.SetOnline(index, "https://example.org/index.json");
    }

    TempDir dir;
    platform::Localization localization;
    Catalogue catalogue;
};

TEST_F(SearchEntriesTest, BuiltInEntriesCarryTheirTextsInEveryLocaleAndTheTemplatesFacts)
{
    const std::vector<BuiltInFacts> facts{{"creatures  fantasy", "1.19.0"}, {"furniture", ""}};
    std::vector<CatalogueEntry> entries = SearchEntries::Of(catalogue, facts, localization);

    // The online entries are the index's own, which the search reads where they are.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Id(), "01_Dragons.mcaddon");
    EXPECT_EQ(entries[0].TextsFor("de").title, "Drachen");
    EXPECT_EQ(entries[0].TextsFor("de").description, "Zähme sie.");
    EXPECT_EQ(entries[0].TextsFor("ru").title, "Драконы");
    // A field a locale lacks reads in English, as the search looks it up.
    EXPECT_EQ(entries[0].TextsFor("ru").description, "Tame them.");
    EXPECT_EQ(Strings(entries[0].Tags()), (std::vector<std::string>{"creatures", "fantasy"}));
    EXPECT_EQ(Strings(entries[0].GameVersions()), (std::vector<std::string>{"1.19.0"}));
    // A locale without the entry's title leaves it to English.
    EXPECT_EQ(entries[1].TextsFor("de").title, "Furniture");
    EXPECT_TRUE(entries[1].GameVersions().empty());
    // Without texts or facts an entry is still found by its id, as English, and filtered as having no version.
    EXPECT_EQ(entries[2].TextsFor("en").title, "03_Unnamed.mcaddon");
    EXPECT_TRUE(entries[2].Tags().empty());
    // The selection is the user's, untouched.
    EXPECT_EQ(localization.SelectedLocale()->code, "de");
}

} // namespace
