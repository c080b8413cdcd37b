#include "platform/files/AssetFiles.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::AssetFiles;

std::string Text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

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
        ASSERT_TRUE(read.Ok()) << c.path << ": " << read.GetError().Message();
        EXPECT_TRUE(Text(read.Value()) == c.content) << c.path << ": " << read->size() << " bytes";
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
        ASSERT_FALSE(read.Ok()) << path;
        EXPECT_EQ(read.GetError().kind, platform::ErrorKind::Invalid) << path;
        EXPECT_NE(read.GetError().Message().find("Refused"), std::string::npos)
            << path << ": " << read.GetError().Message();
    }
    EXPECT_EQ(log.Lines().size(), std::size(refused));
}

TEST(AssetFiles, ReadAllOfSomethingThatIsNoFileFailsNamingIt)
{
    TempDir dir;
    dir.Write("addons/a.mcaddon", "x");
    AssetFiles assets(dir.Path());
    using platform::ErrorKind;
    const std::pair<const char*, ErrorKind> cases[] = {
        {"addons/missing.mcaddon", ErrorKind::Missing},
        {"addons", ErrorKind::Invalid},
        {"addons/a.mcaddon/inner", ErrorKind::Missing},
    };
    for (auto [path, kind] : cases) {
        LogCapture log;
        auto read = assets.ReadAll(path);
        ASSERT_FALSE(read.Ok()) << path;
        const platform::Error& error = read.GetError();
        EXPECT_EQ(error.kind, kind) << path;
        EXPECT_NE(error.where.find((dir.Path() / path).string()), std::string::npos) << error.Message();
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_EQ(log.Lines()[0], "[warning] " + error.Message());
    }
}

} // namespace
