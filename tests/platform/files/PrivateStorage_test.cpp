#include "platform/files/PrivateStorage.h"

#include "support/Outcome.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::PrivateStorage;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::span<const unsigned char> Bytes(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(PrivateStorage, AnswersWhatExists)
{
    struct Case {
        const char* path;
        bool file;
        bool directory;
    };
    const Case cases[] = {
        {"addons/a.mcaddon", true, false},
        {"addons", false, true},
        {"addons/", false, true},
        {"./addons/a.mcaddon", true, false},
        {"addons/missing.mcaddon", false, false},
        {"missing/", false, false},
    };
    TempDir dir;
    dir.Write("addons/a.mcaddon", "x");
    PrivateStorage storage(dir.Path());
    for (auto& c : cases) {
        EXPECT_EQ(storage.FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(storage.DirectoryExists(c.path), c.directory) << c.path;
    }
}

TEST(PrivateStorage, CreateDirectoryMakesTheRootAndMissingParents)
{
    TempDir dir;
    PrivateStorage storage(dir.Path() / "data");
    auto made = storage.CreateDirectory("addons/nested");
    EXPECT_TRUE(made) << Outcome(made);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "data/addons/nested"));
    // Again: it exists, which is what was asked.
    auto again = storage.CreateDirectory("addons/nested");
    EXPECT_TRUE(again) << Outcome(again);
}

TEST(PrivateStorage, CreateDirectoryOverAFileFails)
{
    TempDir dir;
    dir.Write("addons", "a file");
    PrivateStorage storage(dir.Path());
    auto made = storage.CreateDirectory("addons");
    ASSERT_FALSE(made);
    EXPECT_EQ(made.GetError().kind, platform::ErrorKind::Invalid);
    EXPECT_NE(made.GetError().where.find((dir.Path() / "addons").string()), std::string::npos) << Outcome(made);
    EXPECT_EQ(Read(dir.Path() / "addons"), "a file");
}

TEST(PrivateStorage, WriteAllBytesCreatesOrReplacesTheFile)
{
    TempDir dir;
    PrivateStorage storage(dir.Path());
    ASSERT_TRUE(storage.CreateDirectory("addons"));
    for (std::string_view content : {"first, and longer than the second", "second", ""}) {
        auto written = storage.WriteAllBytes("addons/a.mcaddon", Bytes(content));
        EXPECT_TRUE(written) << Outcome(written);
        EXPECT_EQ(Read(dir.Path() / "addons/a.mcaddon"), content);
    }
}

TEST(PrivateStorage, WriteAllBytesNeedsTheDirectory)
{
    TempDir dir;
    PrivateStorage storage(dir.Path());
    auto written = storage.WriteAllBytes("addons/a.mcaddon", Bytes("x"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.GetError().kind, platform::ErrorKind::Missing);
    EXPECT_FALSE(fs::exists(dir.Path() / "addons"));
}

TEST(PrivateStorage, DeleteRemovesFilesOnly)
{
    struct Case {
        const char* path;
        bool success;
        bool existsAfter;
    };
    const Case cases[] = {
        {"addons/a.mcaddon", true, false},
        {"addons/missing.mcaddon", true, false},
        {"addons", false, true},
        {"addons/sub/", false, true},
    };
    for (auto& c : cases) {
        TempDir dir;
        dir.Write("addons/a.mcaddon", "x");
        dir.Write("addons/sub/b.mcaddon", "y");
        PrivateStorage storage(dir.Path());
        auto deleted = storage.Delete(c.path);
        EXPECT_EQ(deleted.Ok(), c.success) << c.path << ": " << Outcome(deleted);
        EXPECT_EQ(fs::exists(dir.Path() / c.path), c.existsAfter) << c.path;
    }
}

TEST(PrivateStorage, RefusesPathsThatLeaveTheRoot)
{
    // Everything named exists outside the root, so an operation that escaped would find, change or remove it.
    TempDir dir;
    dir.Write("outside.txt", "outside");
    dir.Write("outside/inner.txt", "inner");
    dir.Write("data/addons/a.mcaddon", "inside");
    PrivateStorage storage(dir.Path() / "data");
    const std::string paths[] = {
        "../outside.txt", "addons/../../outside.txt", (dir.Path() / "outside.txt").string(), "..", "../outside", "",
    };
    using Operation = std::function<platform::Status(const std::string&)>;
    const std::pair<const char*, Operation> operations[] = {
        {"WriteAllBytes", [&](const std::string& p) { return storage.WriteAllBytes(p, Bytes("overwritten")); }},
        {"Delete", [&](const std::string& p) { return storage.Delete(p); }},
        {"CreateDirectory", [&](const std::string& p) { return storage.CreateDirectory(p + "/made"); }},
    };
    for (auto& path : paths) {
        EXPECT_FALSE(storage.FileExists(path)) << path;
        EXPECT_FALSE(storage.DirectoryExists(path)) << path;
        for (auto& [name, operation] : operations) {
            auto result = operation(path);
            ASSERT_FALSE(result) << name << " " << path;
            EXPECT_EQ(result.GetError().kind, platform::ErrorKind::Invalid) << name << " " << path;
            EXPECT_NE(Outcome(result).find("Refused"), std::string::npos)
                << name << " " << path << ": " << Outcome(result);
        }
    }
    EXPECT_EQ(Read(dir.Path() / "outside.txt"), "outside");
    EXPECT_EQ(Read(dir.Path() / "outside/inner.txt"), "inner");
    EXPECT_FALSE(fs::exists(dir.Path() / "outside/made"));
    EXPECT_FALSE(fs::exists(dir.Path() / "made"));
}

} // namespace
