#include "platform/files/AssetFiles.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::AssetFiles;

std::string Text(const platform::AssetRead& read)
{
    return std::string(read.bytes.begin(), read.bytes.end());
}

TEST(AssetFiles, ReadAllDeliversTheWholeFile)
{
    struct Case {
        const char* path;
        std::string content;
    };
    std::string binary("\0\x01\xff\r\n\0", 6);
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 131 % 251);
    const Case cases[] = {
        {"addons/empty.mcaddon", ""},
        {"addons/pack.mcpack", binary},
        {"./addons/large.mcaddon", large},
        {"top.txt", "at the root"},
    };
    TempDir dir;
    for (auto& c : cases)
        dir.Write(c.path, c.content);
    AssetFiles assets(dir.Path());
    for (auto& c : cases) {
        auto read = assets.ReadAll(c.path);
        EXPECT_TRUE(read.done) << c.path;
        EXPECT_TRUE(read.success) << c.path << ": " << read.error;
        EXPECT_EQ(read.error, "") << c.path;
        EXPECT_TRUE(Text(read) == c.content) << c.path << ": " << read.bytes.size() << " bytes";
    }
}

TEST(AssetFiles, ReadAllRefusesPathsThatLeaveTheRoot)
{
    // The file outside exists, so a read that escaped would succeed.
    TempDir dir;
    dir.Write("secret.txt", "outside");
    dir.Write("assets/addons/a.mcaddon", "inside");
    AssetFiles assets(dir.Path() / "assets");
    const std::string refused[] = {
        "../secret.txt",
        "addons/../../secret.txt",
        "addons/../a/../../secret.txt",
        (dir.Path() / "secret.txt").string(),
        (dir.Path() / "assets/addons/a.mcaddon").string(), // absolute, even though inside
        std::string("addons/a.mcaddon\0/../../../secret.txt", 37),
        "",
    };
    LogCapture log;
    for (auto& path : refused) {
        auto read = assets.ReadAll(path);
        EXPECT_TRUE(read.done) << path;
        EXPECT_FALSE(read.success) << path;
        EXPECT_NE(read.error.find("Refused"), std::string::npos) << path << ": " << read.error;
        EXPECT_TRUE(read.bytes.empty()) << path;
    }
    EXPECT_EQ(log.Lines().size(), std::size(refused));
}

TEST(AssetFiles, ReadAllOfSomethingThatIsNoFileFailsNamingIt)
{
    TempDir dir;
    dir.Write("addons/a.mcaddon", "x");
    AssetFiles assets(dir.Path());
    for (const char* path : {"addons/missing.mcaddon", "addons", "addons/a.mcaddon/inner"}) {
        LogCapture log;
        auto read = assets.ReadAll(path);
        EXPECT_TRUE(read.done) << path;
        EXPECT_FALSE(read.success) << path;
        EXPECT_NE(read.error.find((dir.Path() / path).string()), std::string::npos) << read.error;
        EXPECT_TRUE(read.bytes.empty()) << path;
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_EQ(log.Lines()[0], "[warning] " + read.error);
    }
}

} // namespace
