#include "tools/publish/AddonSheet.h"

#include "app/catalogue/CatalogueTime.h"

#include <gtest/gtest.h>

namespace {

TEST(AddonSheet, ReadsEveryKey)
{
    auto sheet = AddonSheet::Parse("# Dragons for the spring catalogue\n"
                                   "id: dragons\n"
                                   "author: Modshelf Studio\n"
                                   "version: 1.2.0\n"
                                   "updated: 2024-05-01T12:00:00Z\n"
                                   "downloads: 1200\n"
                                   "tags: creatures, fantasy\n"
                                   "game_versions: 1.20.0,1.21.0\n"
                                   "screenshots: dragons_1.png, dragons_2.png\n"
                                   "title.en: Dragons\n"
                                   "description.en: Tame dragons.\n"
                                   "  Ride them over the sea.\r\n"
                                   "\n"
                                   "changes.pt-BR: Voo mais rápido.\n",
                                   "dragons.txt");
    ASSERT_TRUE(sheet) << sheet.GetError().Message();
    EXPECT_EQ(sheet->id, "dragons");
    EXPECT_EQ(sheet->author, "Modshelf Studio");
    EXPECT_EQ(sheet->version, "1.2.0");
    EXPECT_EQ(FormatCatalogueTime(*sheet->updated), "2024-05-01T12:00:00Z");
    EXPECT_EQ(sheet->downloads, 1200u);
    EXPECT_EQ(sheet->tags, (std::vector<std::string>{"creatures", "fantasy"}));
    EXPECT_EQ(sheet->gameVersions, (std::vector<std::string>{"1.20.0", "1.21.0"}));
    EXPECT_EQ(sheet->screenshots, (std::vector<std::string>{"dragons_1.png", "dragons_2.png"}));
    EXPECT_EQ(sheet->texts["en"].title, "Dragons");
    EXPECT_EQ(sheet->texts["en"].description, "Tame dragons.\nRide them over the sea.");
    EXPECT_EQ(sheet->texts["pt-BR"].changes, "Voo mais rápido.");
}

TEST(AddonSheet, RefusesWhatItCannotReadNamingTheLine)
{
    struct Case {
        const char* text;
        const char* where;
        const char* cause;
    };
    const Case cases[] = {
        {"author: A\ntitel.en: Dragons\n", "dragons.txt line 2", "unknown key \"titel.en\""},
        {"author: A\nauthor: B\n", "dragons.txt line 2", "given twice"},
        {"  Ride them.\n", "dragons.txt line 1", "no key above it"},
        {"author A\n", "dragons.txt line 1", "not a \"key: value\" line"},
        {"downloads: many\n", "dragons.txt line 1", "not a whole number"},
        {"updated: yesterday\n", "dragons.txt line 1", "not a UTC time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto sheet = AddonSheet::Parse(c.text, "dragons.txt");
        ASSERT_FALSE(sheet);
        EXPECT_EQ(sheet.GetError().where, c.where);
        EXPECT_NE(sheet.GetError().cause.find(c.cause), std::string::npos) << sheet.GetError().Message();
    }
}

} // namespace
