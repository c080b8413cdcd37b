#include "app/mods/ModTextKeys.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ModTextKeys, KeysCarryTheModIdPlusOneInPlainDecimal)
{
    struct Case {
        int modId;
        const char* title;
        const char* description;
        const char* versions;
    };
    const Case cases[] = {
        {0, "mod_title_1", "mod_descr_1", "versions_1"},
        {2, "mod_title_3", "mod_descr_3", "versions_3"},
        {9, "mod_title_10", "mod_descr_10", "versions_10"},
        {11, "mod_title_12", "mod_descr_12", "versions_12"},
        {99, "mod_title_100", "mod_descr_100", "versions_100"},
        // Ids outside the catalogue still give a key, which no table holds.
        {-1, "mod_title_0", "mod_descr_0", "versions_0"},
        {INT_MAX, "mod_title_2147483648", "mod_descr_2147483648", "versions_2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModTextKeys::Title(c.modId), c.title) << c.modId;
        EXPECT_EQ(ModTextKeys::Description(c.modId), c.description) << c.modId;
        EXPECT_EQ(ModTextKeys::Versions(c.modId), c.versions) << c.modId;
    }
}

TEST(ModTextKeys, TableAndMessageKeysAreTheAppsNames)
{
    EXPECT_EQ(ModTextKeys::Table, "Translations");
    EXPECT_EQ(ModTextKeys::NotInstalled, "msg_not_installed");
    EXPECT_EQ(ModTextKeys::FileSaved, "file_saved");
}
