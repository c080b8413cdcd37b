#include "app/mods/InstalledAddons.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::HasSubstr;

TEST(InstalledAddons, AnInstallIsKnownAfterARestartOnlyWithTheSameContent)
{
    TempDir dir;
    {
        InstalledAddons record(dir.Path());
        EXPECT_TRUE(record.Record("01_Dragons.mcaddon", "aaaa", InstalledAddons::Way::Manual));
        EXPECT_TRUE(record.Record("02_Furniture_Plus.mcaddon", "bbbb", InstalledAddons::Way::Automatic));
    }
    InstalledAddons again(dir.Path());
    EXPECT_TRUE(again.IsInstalled("01_Dragons.mcaddon", "aaaa"));
    EXPECT_TRUE(again.IsInstalled("02_Furniture_Plus.mcaddon", "bbbb"));
    // An updated pack is not the one installed.
    EXPECT_FALSE(again.IsInstalled("01_Dragons.mcaddon", "cccc"));
    EXPECT_FALSE(again.IsInstalled("03_Sky_Islands.mcaddon", "aaaa"));
    auto entry = again.Find("02_Furniture_Plus.mcaddon");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->way, InstalledAddons::Way::Automatic);
    EXPECT_THAT(entry->time, ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z"));
}

TEST(InstalledAddons, RestorePutsBackTheEarlierEntryOrNone)
{
    TempDir dir;
    InstalledAddons record(dir.Path());
    EXPECT_TRUE(record.Record("a.mcaddon", "old", InstalledAddons::Way::Manual));
    auto earlier = record.Find("a.mcaddon");
    EXPECT_TRUE(record.Record("a.mcaddon", "new", InstalledAddons::Way::Automatic));
    record.Restore("a.mcaddon", earlier);
    record.Restore("b.mcaddon", std::nullopt);
    InstalledAddons again(dir.Path());
    EXPECT_TRUE(again.IsInstalled("a.mcaddon", "old"));
    EXPECT_FALSE(again.IsInstalled("a.mcaddon", "new"));
    EXPECT_FALSE(again.Find("b.mcaddon").has_value());
}

TEST(InstalledAddons, AMissingOrDamagedRecordMeansNothingIsInstalledWithAWarning)
{
    const std::string sound = R"({"addons": [{"file": "a.mcaddon", "sha256": "aaaa", "way": "manual", "time": "t"}]})";
    struct Case {
        const char* what;
        const char* content; // null: no record file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"cut short", "{\"addons\": [{\"file\": \"a.mcaddon\", \"sha"},
        {"not an object", "[1, 2]"},
        {"no list", R"({"addons": 3})"},
        {"an entry without its hash", R"({"addons": [{"file": "a.mcaddon", "way": "manual", "time": "t"}]})"},
        {"an unknown way", R"({"addons": [{"file": "a.mcaddon", "sha256": "aaaa", "way": "cable", "time": "t"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.content)
            dir.Write(InstalledAddons::RecordFile, c.content);
        LogCapture log;
        InstalledAddons record(dir.Path());
        EXPECT_FALSE(record.IsInstalled("a.mcaddon", "aaaa"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], HasSubstr("[warning]"));
        EXPECT_THAT(log.Lines()[0], HasSubstr("none is shown as installed"));
    }
    TempDir dir;
    dir.Write(InstalledAddons::RecordFile, sound);
    EXPECT_TRUE(InstalledAddons(dir.Path()).IsInstalled("a.mcaddon", "aaaa"));
}

} // namespace
