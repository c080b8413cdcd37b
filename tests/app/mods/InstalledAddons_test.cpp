#include "app/mods/InstalledAddons.h"

#include "support/FileShapes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    struct Case {
        const char* what;
        const char* content; // null: no record file
        const char* why;
    };
    const Case cases[] = {
        {"missing", nullptr, "No record of installed add-ons"},
        {"empty", "", "(not a list of add-ons)"},
        {"cut short", "{\"addons\": [{\"file\": \"a.mcaddon\", \"sha", "(not a list of add-ons)"},
        {"not an object", "[1, 2]", "(not a list of add-ons)"},
        {"no list", R"({"addons": 3})", "(not a list of add-ons)"},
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
        EXPECT_THAT(log.Lines()[0], HasSubstr(c.why));
        EXPECT_THAT(log.Lines()[0], HasSubstr("none is shown as installed"));
    }
}

TEST(InstalledAddons, SomethingOtherThanAFileIsLeftUnreadAndKeptAsideAtTheNextInstall)
{
    for (FileShape shape : AllFileShapes) {
        SCOPED_TRACE(ShapeName(shape));
        const std::string cause = ShapeRefusal(shape, InstalledAddons::MaxRecordBytes);
        TempDir dir;
        auto file = dir.Path() / InstalledAddons::RecordFile;
        MakeFileShape(file, shape, InstalledAddons::MaxRecordBytes + 1);
        auto type = std::filesystem::symlink_status(file).type();
        LogCapture log;
        {
            InstalledAddons record(dir.Path());
            EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("[warning] The record of installed add-ons " +
                                                           file.string() + " is damaged (" + cause + ")")));
            EXPECT_TRUE(record.Record("a.mcaddon", "aaaa", InstalledAddons::Way::Manual));
        }
        auto aside = file;
        aside += ".corrupt";
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), type);
        EXPECT_THAT(log.Lines(), Contains(HasSubstr("is replaced; it was moved aside to " + aside.string())));
        EXPECT_TRUE(InstalledAddons(dir.Path()).IsInstalled("a.mcaddon", "aaaa"));
    }
}

TEST(InstalledAddons, ADamagedEntryIsDroppedAloneNamedAndTheRecordKeptAsideAtTheNextInstall)
{
    const std::string good = R"({"file": "a.mcaddon", "sha256": "aaaa", "way": "manual", "time": "t"})";
    struct Case {
        const char* entry;
        const char* warning;
    };
    const Case cases[] = {
        {R"(7)", "entry 2 is not an object"},
        {R"({"sha256": "bbbb", "way": "manual", "time": "t"})", "entry 2 lacks its file"},
        {R"({"file": "", "sha256": "bbbb", "way": "manual", "time": "t"})", "entry 2 lacks its file"},
        {R"({"file": "b.mcaddon", "way": "manual", "time": "t"})", "entry 2 \"b.mcaddon\" lacks its sha256"},
        {R"({"file": "b.mcaddon", "sha256": 5, "way": "manual", "time": "t"})",
         "entry 2 \"b.mcaddon\" lacks its sha256"},
        {R"({"file": "b\nc", "sha256": "bbbb", "way": "cable", "time": "t"})",
         "entry 2 \"b\\nc\" has the unknown way \"cable\""},
        {R"({"file": "b.mcaddon", "sha256": "bbbb", "way": "automatic"})", "entry 2 \"b.mcaddon\" lacks its time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TempDir dir;
        std::string content = R"({"addons": [)" + good + ", " + c.entry + ", " +
                              R"({"file": "c.mcaddon", "sha256": "cccc", "way": "automatic", "time": "t"}]})";
        dir.Write(InstalledAddons::RecordFile, content);
        LogCapture log;
        InstalledAddons record(dir.Path());
        EXPECT_TRUE(record.IsInstalled("a.mcaddon", "aaaa"));
        EXPECT_TRUE(record.IsInstalled("c.mcaddon", "cccc"));
        EXPECT_FALSE(record.IsInstalled("b.mcaddon", "bbbb"));
        EXPECT_THAT(log.Lines(),
                    ElementsAre(AllOf(HasSubstr("[warning]"), HasSubstr(c.warning), HasSubstr("it is dropped"))));

        EXPECT_TRUE(record.Record("d.mcaddon", "dddd", InstalledAddons::Way::Manual));
        EXPECT_EQ(ReadFile(dir.Path() / "installed_addons.json.corrupt"), content);
        InstalledAddons again(dir.Path());
        EXPECT_TRUE(again.IsInstalled("a.mcaddon", "aaaa"));
        EXPECT_TRUE(again.IsInstalled("c.mcaddon", "cccc"));
        EXPECT_TRUE(again.IsInstalled("d.mcaddon", "dddd"));
        // Kept aside once: the record written since is whole.
        EXPECT_TRUE(again.Record("e.mcaddon", "eeee", InstalledAddons::Way::Manual));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "installed_addons.json.corrupt-2"));
    }
}

} // namespace
