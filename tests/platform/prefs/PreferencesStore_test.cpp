/*
 * Exercises a store of float and string preferences that reads its JSON file when constructed,
 * keeps changes in memory and writes them on Flush. Most tests follow one path: put a file or an
 * obstacle in a temporary folder, construct a store, change it, flush, then open a second store on
 * the same path to see what really reached the disk. Log captures go in just before the step under
 * test, so that exact line counts can be checked. The last test kills a child process in the
 * middle of its flushes to show that the file is always one whole state.
 */
#include "platform/prefs/PreferencesStore.h"

#include "support/FileShapes.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

using platform::PreferencesStore;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

using Json = nlohmann::json;
using Value = std::variant<float, std::string>;

// Binary, so the bytes compare exactly with what was written. A file that cannot be opened reads
// as empty text.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A directory iterator promises no order, so the names are sorted to be comparable. Subfolders are
// listed by name but not entered.
std::vector<std::string> FileNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PreferencesStore, FloatsAndStringsSurviveAReload)
{
    // The floats include the extremes of the type and values such as 0.1f and a third that have no
    // short exact decimal form, so a writer that rounds to too few digits fails. "1.5" has to come
    // back as text and not turn into a number.
    const std::vector<std::pair<std::string, Value>> cases{
        {"zero", 0.0f},
        {"one", 1.0f},
        {"tenth", 0.1f},
        {"negative", -2.5f},
        {"largest", std::numeric_limits<float>::max()},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"third", 1.0f / 3.0f},
        {"empty", std::string()},
        {"code", std::string("pt-BR")},
        {"quotes and lines", std::string("say \"hi\"\n\tand {go}")},
        {"non-Latin", std::string("Ру́сский, Ελληνικά")},
        {"text like a number", std::string("1.5")},
        {"", std::string("empty key")},
    };
    TempDir dir;
    {
        PreferencesStore store(dir.Path() / "prefs.json");
        for (const auto& [key, value] : cases) {
            if (const float* number = std::get_if<float>(&value))
                store.SetFloat(key, *number);
            else
                store.SetString(key, std::get<std::string>(value));
        }
        store.Flush();
    }

    // Started after the first store is gone, so it sees only what loading logs.
    LogCapture log;
    PreferencesStore reloaded(dir.Path() / "prefs.json");
    EXPECT_THAT(log.Lines(), IsEmpty());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(reloaded.HasKey(key));
        // The fallback -7 is not among the stored values, nor is "default" below, so a value that
        // was lost cannot pass for one that was read.
        if (const float* number = std::get_if<float>(&value))
            EXPECT_EQ(reloaded.GetFloat(key, -7.0f), *number); // Bit for bit, not approximately.
        else
            EXPECT_EQ(reloaded.GetString(key, "default"), std::get<std::string>(value));
    }
    EXPECT_FALSE(reloaded.HasUnsavedChanges());
}

TEST(PreferencesStore, ReadingAKeyAsTheOtherTypeGivesTheDefault)
{
    // A file the app did not write: integers are numbers too, and a numeric string stays a string.
    TempDir dir;
    dir.Write("prefs.json", R"({"level": 0.5, "count": 2, "name": "de", "numeric text": "0.75"})");
    struct Case {
        std::string key;
        bool has;
        float asFloat;
        std::string asString;
    };
    // The fallbacks -1 and "default" occur nowhere in the file. HasKey goes by the key alone:
    // "name" is present even though GetFloat on it gives the fallback.
    const std::vector<Case> cases{
        {"level", true, 0.5f, "default"},    {"count", true, 2.0f, "default"},
        {"name", true, -1.0f, "de"},         {"numeric text", true, -1.0f, "0.75"},
        {"absent", false, -1.0f, "default"}, {"Name", false, -1.0f, "default"}, // Keys are case-sensitive.
    };
    PreferencesStore store(dir.Path() / "prefs.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.HasKey(c.key), c.has);
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "default"), c.asString);
    }

    // Writing the other type replaces the value and its type.
    store.SetString("level", "loud");
    // The two keys swap types: "level" was a number and becomes text, "name" was text and becomes
    // a number. After the reload each must answer only to its new type.
    store.SetFloat("name", 3.0f);
    store.Flush();
    PreferencesStore reloaded(dir.Path() / "prefs.json");
    EXPECT_EQ(reloaded.GetString("level", "default"), "loud");
    EXPECT_EQ(reloaded.GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(reloaded.GetFloat("name", -1.0f), 3.0f);
    EXPECT_EQ(reloaded.GetString("name", "default"), "default");
}

TEST(PreferencesStore, WritesReachTheFileOnlyOnFlush)
{
    TempDir dir;
    auto file = dir.Path() / "prefs.json";
    PreferencesStore store(file);
    store.SetFloat("soundLv", 0.25f);
    store.SetString("locale", "de");
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(file));

    store.Flush();
    store.SetString("locale", "fr");
    EXPECT_EQ(store.GetString("locale"), "fr");
    // A second store reads the disk while the first still holds "fr" in memory, so the difference
    // between the two is exactly what has not been flushed.
    EXPECT_EQ(PreferencesStore(file).GetString("locale"), "de");

    store.Flush();
    EXPECT_EQ(PreferencesStore(file).GetString("locale"), "fr");
    // Compared as parsed JSON, so neither spacing nor the order of keys matters.
    EXPECT_EQ(Json::parse(ReadFile(file)), Json::parse(R"({"locale": "fr", "soundLv": 0.25})"));
    // The replace leaves no temporary file behind.
    EXPECT_THAT(FileNames(dir.Path()), ElementsAre("prefs.json"));
}

TEST(PreferencesStore, FlushCreatesTheMissingDirectory)
{
    TempDir dir;
    // Two levels are missing, so creating just the last folder would not be enough.
    auto file = dir.Path() / "config" / "modshelf" / "prefs.json";
    LogCapture log;
    PreferencesStore store(file);
    store.SetString("locale", "en");
    store.Flush();
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(PreferencesStore(file).GetString("locale"), "en");
}

TEST(PreferencesStore, UnchangedValuesLeaveNothingUnsaved)
{
    TempDir dir;
    dir.Write("prefs.json", R"({"soundLv": 1.0, "locale": "de"})");
    PreferencesStore store(dir.Path() / "prefs.json");
    struct Step {
        std::string what;
        std::function<void()> act;
        bool unsaved;
    };
    // The steps share one store and build on each other, so their order matters. After the flush
    // "soundLv" is 0 and "locale" is still "de"; setting "locale" to a float then changes its type
    // and counts as a change. So does adding a key that was not there before.
    const std::vector<Step> steps{
        {"loaded", [] {}, false},
        {"same float", [&] { store.SetFloat("soundLv", 1.0f); }, false},
        {"same string", [&] { store.SetString("locale", "de"); }, false},
        {"other float", [&] { store.SetFloat("soundLv", 0.0f); }, true},
        {"flushed", [&] { store.Flush(); }, false},
        {"same text as a float", [&] { store.SetFloat("locale", 0.0f); }, true},
        {"flushed again", [&] { store.Flush(); }, false},
        {"new key", [&] { store.SetString("lastModName", ""); }, true},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(store.HasUnsavedChanges(), step.unsaved) << step.what;
    }
}

TEST(PreferencesStore, NonFiniteFloatIsRefusedWithAnError)
{
    // JSON has no way to write these three numbers, so they must be stopped before they reach the
    // file.
    const std::vector<float> cases{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity()};
    TempDir dir;
    PreferencesStore store(dir.Path() / "prefs.json");
    // A good value goes in first, to show that a refused one leaves it in place rather than
    // clearing it.
    store.SetFloat("soundLv", 0.5f);
    for (float value : cases) {
        LogCapture log;
        store.SetFloat("soundLv", value);
        EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("[error] The preference \"soundLv\" cannot hold")));
        EXPECT_EQ(store.GetFloat("soundLv"), 0.5f);
    }
    // The refusals must not spoil the save either: the file gets 0.5 and loads without a
    // complaint.
    store.Flush();
    LogCapture log;
    EXPECT_EQ(PreferencesStore(dir.Path() / "prefs.json").GetFloat("soundLv"), 0.5f);
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(PreferencesStore, CorruptFileIsMovedAsideWithOneErrorAndDefaultsApply)
{
    struct Case {
        std::string name;
        std::string content;
        std::string problem;
    };
    // Each problem text has to follow the file's path directly in the message. The deep case puts
    // 65 arrays inside the outer object, 66 levels in all and so past the limit of 64. The large
    // one holds 2 << 20 = 2097152 filler characters, twice the limit of 1048576 bytes. Several
    // rows contain a proper "soundLv" entry, so that the checks below can tell whether any of it
    // was salvaged.
    const std::vector<Case> cases{
        {"empty file", "", "is not valid JSON"},
        {"cut short", R"({"soundLv": 0.5, "locale": "d)", "is not valid JSON"},
        {"not JSON", "soundLv=0.5", "is not valid JSON"},
        {"not UTF-8", "{\"locale\": \"\xff\xfe\"}", "is not valid JSON"},
        {"array", R"([{"soundLv": 0.5}])", "holds an array where an object of keys was expected"},
        {"number", "0.5", "holds a number where an object"},
        {"string", R"("soundLv")", "holds a string where an object"},
        {"null", "null", "holds a null where an object"},
        {"nested too deep", R"({"soundLv": 0.5, "extra": )" + std::string(65, '[') + std::string(65, ']') + "}",
         "nests deeper than 64 levels"},
        {"far too large", R"({"soundLv": 0.5, "extra": ")" + std::string(2 << 20, 'x') + "\"}",
         "could not be read (it is larger than 1048576 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto file = dir.Path() / "prefs.json";
        dir.Write("prefs.json", c.content);
        // With the plain name already taken, the bad file has to go to "-2", and the older copy
        // must stay as it was.
        dir.Write("prefs.json.corrupt", "an older corrupt file");

        // Lives to the end of the round: the last check counts one line again, so neither the
        // flush nor the reload may add another.
        LogCapture log;
        PreferencesStore store(file);

        ASSERT_THAT(log.Lines(), SizeIs(1));
        EXPECT_THAT(log.Lines()[0], HasSubstr("[error] The preferences file " + file.string() + " " + c.problem));
        EXPECT_THAT(log.Lines()[0], HasSubstr("moved aside to " + file.string() + ".corrupt-2"));
        EXPECT_FALSE(std::filesystem::exists(file));
        // The bad file is moved byte for byte, so the user can still recover something from it by
        // hand.
        EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.corrupt"), "an older corrupt file");
        EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.corrupt-2"), c.content);
        // Nothing of the bad file is used, not even its well-formed entries.
        EXPECT_FALSE(store.HasKey("soundLv"));
        EXPECT_FALSE(store.HasKey("locale"));
        EXPECT_EQ(store.GetFloat("soundLv", 1.0f), 1.0f);

        // The path is free again after the move, so the store can save there normally.
        store.SetFloat("soundLv", 0.5f);
        store.Flush();
        EXPECT_EQ(PreferencesStore(file).GetFloat("soundLv"), 0.5f);
        EXPECT_THAT(log.Lines(), SizeIs(1));
    }
}

TEST(PreferencesStore, CorruptCopiesAreKeptUpToTheirNumberThenTheOldestIsReplaced)
{
    TempDir dir;
    auto file = dir.Path() / "prefs.json";
    const int copies = PreferencesStore::MaxCorruptCopies;
    // One round more than there are places, so exactly one old copy has to be given up.
    for (int round = 1; round <= copies + 1; ++round) {
        // The content carries the round number, which is how the copy is found again below,
        // whatever name the store gave it.
        dir.Write("prefs.json", "bad " + std::to_string(round));
        // Distinct times, so that the oldest copy is plain whatever the file system's resolution.
        auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(100 - round);
        LogCapture log;
        PreferencesStore store(file);
        // Constructing the store has already moved the file aside, so its copy is dated here.
        // Round 1 is set 99 hours back, round 2 98 hours, and so on: the lower the round, the
        // older the copy.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (ReadFile(entry.path()) == "bad " + std::to_string(round))
                std::filesystem::last_write_time(entry.path(), past);
    }
    // Listed in number order, which agrees with the sorted names from FileNames only while the
    // copy numbers have a single digit: "-10" would sort before "-2".
    std::vector<std::string> expected{"prefs.json.corrupt"};
    for (int copy = 2; copy <= copies; ++copy)
        expected.push_back("prefs.json.corrupt-" + std::to_string(copy));
    EXPECT_EQ(FileNames(dir.Path()), expected);
    // The first bad file made way for the last.
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.corrupt"), "bad " + std::to_string(copies + 1));
    // The second oldest copy is untouched, so replacing one does not shift the others along.
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.corrupt-2"), "bad 2");
}

TEST(PreferencesStore, ValuesOfNeitherTypeAreKeptAsTheyAreAndWrittenBack)
{
    TempDir dir;
    auto file = dir.Path() / "prefs.json";
    // 1e40 is a valid JSON number but beyond the largest float, about 3.4e38, so it belongs with
    // the values that are neither a float nor a string.
    dir.Write("prefs.json", R"({"soundLv": 0.5, "locale": "de", "extra": true, "big": 1e40, "none": null,)"
                            R"( "list": [1, "two"], "nested": {"a": {"b": false}}})");
    LogCapture log;
    {
        PreferencesStore store(file);
        EXPECT_EQ(store.GetFloat("soundLv"), 0.5f);
        EXPECT_EQ(store.GetString("locale"), "de");
        // HasKey answers only for usable values: the entry is in the file, yet it counts as
        // absent.
        EXPECT_FALSE(store.HasKey("extra"));
        // A real change is needed here, so that the flush writes the file anew and the other
        // entries have to survive the rewrite.
        store.SetString("locale", "fr");
        store.Flush();
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
    // The whole document is compared, so an entry that was dropped, added or altered fails the
    // test, down to the nested ones.
    EXPECT_EQ(Json::parse(ReadFile(file)),
              Json::parse(R"({"soundLv": 0.5, "locale": "fr", "extra": true, "big": 1e40, "none": null,)"
                          R"( "list": [1, "two"], "nested": {"a": {"b": false}}})"));
}

TEST(PreferencesStore, DropUnusableRemovesOnlyAValueOfTheWrongTypeWithAWarningNamingIt)
{
    using Type = PreferencesStore::ValueType;
    struct Case {
        std::string stored;
        Type type;
        std::string warning; // empty: the value stays
    };
    // The stored text is JSON source, so a string carries its own quotes. A value of the other
    // type is named by its type, while one that is neither is named by its value. 1e40 is refused
    // as a float because it does not fit one, although it is a number.
    const std::vector<Case> cases{
        {R"("0.5")", Type::Float, R"([warning] The preference "key" holds a string where a number)"},
        {"1e40", Type::Float, R"([warning] The preference "key" holds the value 1e+40 where a number)"},
        {"true", Type::String, R"([warning] The preference "key" holds the value true where a string)"},
        {"0.5", Type::String, R"([warning] The preference "key" holds a number where a string)"},
        {"0.5", Type::Float, ""},
        {R"("de")", Type::String, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        auto file = dir.Path() / "prefs.json";
        // "other" stands beside the key to show that dropping one entry leaves its neighbours
        // alone.
        dir.Write("prefs.json", R"({"other": "kept", "key": )" + c.stored + "}");
        LogCapture log;
        PreferencesStore store(file);
        store.DropUnusable("key", c.type);
        // Dropping a key that does not exist must be silent, or the exact line counts below would
        // be off.
        store.DropUnusable("absent", c.type);
        store.Flush();
        Json written = Json::parse(ReadFile(file));
        EXPECT_EQ(written["other"], "kept");
        if (c.warning.empty()) {
            EXPECT_THAT(log.Lines(), IsEmpty());
            // With nothing to drop, the entry is still in the file with the value it had.
            EXPECT_EQ(written["key"], Json::parse(c.stored));
        } else {
            EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr(c.warning)));
            EXPECT_FALSE(written.contains("key"));
        }
    }
}

TEST(PreferencesStore, LinkAtThePathIsWrittenThroughToItsTarget)
{
    TempDir dir;
    dir.Write("dotfiles/prefs.json", R"({"locale": "de"})");
    auto link = dir.Path() / "config/prefs.json";
    std::filesystem::create_directories(link.parent_path());
    // Replacing the file by renaming a new one onto this path would turn the link into a plain
    // file and leave the target with its old content. The store therefore has to find the target
    // first.
    std::filesystem::create_symlink(dir.Path() / "dotfiles/prefs.json", link);
    {
        PreferencesStore store(link);
        EXPECT_EQ(store.GetString("locale"), "de");
        store.SetString("locale", "fr");
        store.Flush();
    }
    // Both halves matter: the link is still a link, and the new value is in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Json::parse(ReadFile(dir.Path() / "dotfiles/prefs.json")), Json::parse(R"({"locale": "fr"})"));
}

TEST(PreferencesStore, SomethingOtherThanAFileIsMovedAsideUnreadWithOneError)
{
    for (FileShape shape : AllFileShapes) {
        SCOPED_TRACE(ShapeName(shape));
        // The reason expected in the log depends on the shape, and comes from the same helper as
        // the shapes.
        const std::string cause = ShapeRefusal(shape, PreferencesStore::MaxFileBytes);
        TempDir dir;
        auto file = dir.Path() / "prefs.json";
        // The size passed is one byte over the limit, the smallest that has to be refused.
        MakeFileShape(file, shape, PreferencesStore::MaxFileBytes + 1);
        // Taken before the store moves the thing, and without following a link, so that a link is
        // compared as a link and not as its target.
        auto type = std::filesystem::symlink_status(file).type();

        LogCapture log;
        PreferencesStore store(file);

        EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("[error] The preferences file " + file.string() +
                                                       " could not be read (" + cause + "); it was moved aside to " +
                                                       file.string() + ".corrupt and the app starts with default")));
        // The path itself must be free. A plain exists() would follow a link and call a dangling
        // one absent even if it were still there.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        // What was moved is the thing itself, not a copy of its content or an empty file in its
        // place.
        EXPECT_EQ(std::filesystem::symlink_status(dir.Path() / "prefs.json.corrupt").type(), type);
        store.SetString("locale", "de");
        store.Flush();
        EXPECT_EQ(PreferencesStore(file).GetString("locale"), "de");
    }
}

TEST(PreferencesStore, FailedFlushLogsOneErrorAndKeepsTheValues)
{
    struct Case {
        std::string name;
        std::filesystem::path relativeFile;
        std::filesystem::path obstacle; // Removed to let the next flush succeed.
        std::function<void(const TempDir&)> block;
        std::string message;
    };
    // The first obstacle is a file where the folder should be created, so the flush fails before
    // it writes anything. The second is a folder with something in it at the file's own path, so
    // the failure comes at the final replace.
    const std::vector<Case> cases{
        {"directory cannot be created", "taken/prefs.json", "taken",
         [](const TempDir& dir) { dir.Write("taken", "a file, not a directory"); }, "cannot be created"},
        {"a directory is in the way", "prefs.json", "prefs.json",
         [](const TempDir& dir) { dir.Write("prefs.json/keep", "x"); }, "Cannot replace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto file = dir.Path() / c.relativeFile;
        // Constructed before the obstacle exists, so loading finds simply no file and has nothing
        // to move aside or report.
        auto store = std::make_unique<PreferencesStore>(file);
        // Differs from the fallback 1 used in the reads below, so a value lost by the failed flush
        // would show.
        store->SetFloat("soundLv", 0.0f);
        c.block(dir);

        LogCapture log;
        store->Flush();
        EXPECT_THAT(log.Lines(), ElementsAre(AllOf(HasSubstr("[error] The preferences could not be saved"),
                                                   HasSubstr(c.message), HasSubstr("stay in memory"))));
        // The change must stay marked as unsaved, or the next flush would have nothing to do and
        // the value would be lost on exit.
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_EQ(store->GetFloat("soundLv", 1.0f), 0.0f);

        // For the second case this removes the folder with its content, which frees the path for
        // the file.
        std::filesystem::remove_all(dir.Path() / c.obstacle);
        store->Flush();
        // Still the one line from the failed flush: the retry succeeds without logging.
        EXPECT_THAT(log.Lines(), SizeIs(1));
        EXPECT_FALSE(store->HasUnsavedChanges());
        EXPECT_EQ(PreferencesStore(file).GetFloat("soundLv", 1.0f), 0.0f);
    }
}

TEST(PreferencesStore, DefaultFileFollowsTheXdgConfigHome)
{
    struct Case {
        std::optional<std::string> xdgConfigHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // A relative XDG_CONFIG_HOME counts as not set, since the file would otherwise move with the
    // working directory. When it is absolute, HOME is not needed at all.
    const std::vector<Case> cases{
        {"/etc/cfg", "/home/u", "/etc/cfg/modshelf/prefs.json"},
        {std::nullopt, "/home/u", "/home/u/.config/modshelf/prefs.json"},
        {"", "/home/u", "/home/u/.config/modshelf/prefs.json"},
        {"relative/cfg", "/home/u", "/home/u/.config/modshelf/prefs.json"},
        {"/etc/cfg", std::nullopt, "/etc/cfg/modshelf/prefs.json"},
    };
    for (const auto& c : cases) {
        // Both variables are overridden in every row, so the environment of whoever runs the tests
        // has no influence.
        ScopedEnv config("XDG_CONFIG_HOME", c.xdgConfigHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferencesStore::DefaultFile(), c.expected);
    }
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    // With neither variable set the test leaves the folder open, and asks only for the usual name
    // and a path that does not depend on the working directory.
    EXPECT_EQ(PreferencesStore::DefaultFile().filename(), "prefs.json");
    EXPECT_TRUE(PreferencesStore::DefaultFile().is_absolute());
}

// The value the child writes in its flush number i: long enough that a file cut short anywhere is caught.
std::string Payload(int i)
{
    // The number is in every unit, so a mix of two flushes is noticed wherever it occurs. "flush
    // 7;" has 8 characters, which makes 16000 in all.
    std::string unit = "flush " + std::to_string(i) + ";";
    std::string payload;
    for (int n = 0; n < 2000; ++n)
        payload += unit;
    return payload;
}

TEST(PreferencesStore, KillDuringFlushNeverLeavesAHalfWrittenFile)
{
    constexpr int Rounds = 20;
    constexpr int Flushes = 1000;
    std::random_device seed;
    // The seed is put in the trace of every failure, so that the same delays can be drawn again;
    // where exactly a kill lands still depends on the machine.
    unsigned seedValue = seed();
    SCOPED_TRACE("seed " + std::to_string(seedValue));
    std::mt19937 random(seedValue);
    // The kill lands at a different point of a different flush each round; the first flush is always done.
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);

    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        auto file = dir.Path() / "prefs.json";
        // The child sends one byte through this pipe after its first flush. Until then there may
        // be no file at all, and a kill would prove nothing.
        int firstFlush[2];
        ASSERT_EQ(::pipe(firstFlush), 0);

        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // NOTE: the child is single-threaded and touches only its own store; it leaves with _exit so that no
            // destructor or gtest handler of the parent's copy runs here.
            ::close(firstFlush[0]);
            PreferencesStore store(file);
            for (int i = 0; i < Flushes; ++i) {
                // The same number goes into both keys before one flush; that is what lets the
                // parent check that they belong together.
                store.SetFloat("counter", static_cast<float>(i));
                store.SetString("payload", Payload(i));
                store.Flush();
                // A flush that failed leaves its changes unsaved. The child then exits with 3,
                // which the parent's status check does not accept.
                if (store.HasUnsavedChanges())
                    ::_exit(3);
                char byte = 1;
                if (i == 0 && ::write(firstFlush[1], &byte, 1) != 1)
                    ::_exit(4);
            }
            ::_exit(0);
        }

        ::close(firstFlush[1]);
        // The parent has given up its own write end, so if the child dies before its first flush
        // the read returns 0 instead of blocking for ever.
        char byte = 0;
        ssize_t got;
        // A signal to the test process may interrupt the read, which then simply has to be
        // repeated.
        do {
            got = ::read(firstFlush[0], &byte, 1);
        } while (got < 0 && errno == EINTR);
        ::close(firstFlush[0]);
        // Up to 30 ms after the first flush, while the child is working through its remaining
        // ones.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing can still change the file when it is
        // read. The result of the read is checked only afterwards, so that a failure there leaves
        // no child behind.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the child ended before its first flush, status " << status;
        // On a fast machine the child may finish all its flushes before the kill arrives, so a
        // normal exit with 0 is fine as well. Its own failure codes 3 and 4 are not.
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "status " << status;

        // Parsed without exceptions: broken text gives a discarded value, which is not an object,
        // and the start of the file is then shown.
        Json json = Json::parse(ReadFile(file), nullptr, false);
        ASSERT_TRUE(json.is_object()) << ReadFile(file).substr(0, 200);
        // The store must accept the file as well, without a word in the log and so without moving
        // it aside.
        LogCapture log;
        PreferencesStore reloaded(file);
        EXPECT_THAT(log.Lines(), IsEmpty());
        float counter = reloaded.GetFloat("counter", -1.0f);
        int i = static_cast<int>(counter);
        // The counter must be a whole number from 0 to 999, all of which a float holds exactly; a
        // missing key gives -1 and fails here. The payload is then rebuilt from that number, and
        // compared as a plain truth value so that a failure does not print two texts of some 16000
        // characters.
        ASSERT_TRUE(i >= 0 && i < Flushes && static_cast<float>(i) == counter) << counter;
        // Both keys come from one flush: the file is one whole state, never a mix of two.
        EXPECT_TRUE(reloaded.GetString("payload") == Payload(i)) << "the payload is not the one of flush " << i;
    }
}

} // namespace
