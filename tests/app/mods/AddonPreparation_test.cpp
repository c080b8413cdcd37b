#include "app/mods/AddonPreparation.h"
#include "platform/crypto/Sha256.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using ::testing::HasSubstr;

const std::filesystem::path Fixtures = std::filesystem::path(MODSHELF_SOURCE_DIR) / "tests/fixtures/addons";

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sound add-on is hashed and copied whole, and the progress ends at the work it counted: the hash's read and the
// copy's, or the copy's alone when the hash is known already.
TEST(AddonPreparation, CopiesASoundAddonAndCountsTheWork)
{
    const std::filesystem::path packaged = Fixtures / "sound_folders.mcaddon";
    const auto size = std::filesystem::file_size(packaged);
    const std::string hash = platform::Sha256HexOfFile(packaged).value();
    for (const std::optional<std::string>& known : {std::optional<std::string>(), std::optional<std::string>(hash)}) {
        SCOPED_TRACE(known ? "hash known" : "hash read");
        TempDir storage;
        InstallProgress progress;
        auto prepared = PrepareAddon(packaged, storage.Path() / "copy.mcaddon", known, progress);
        ASSERT_TRUE(prepared) << prepared.GetError().Message();
        EXPECT_EQ(prepared->sha256, hash);
        EXPECT_EQ(ReadBytes(storage.Path() / "copy.mcaddon"), ReadBytes(packaged));
        EXPECT_EQ(progress.Total(), known ? size : 2 * size);
        EXPECT_EQ(progress.Done(), progress.Total());
        EXPECT_FLOAT_EQ(progress.Fraction(), 1.0f);
    }
}

// A refused add-on leaves the copy that was there as it was, and nothing counts as done.
TEST(AddonPreparation, ARefusalLeavesTheEarlierCopy)
{
    struct Case {
        std::filesystem::path packaged;
        bool damaged;
        const char* cause;
    };
    const Case cases[] = {
        {Fixtures / "bad_uuid.mcaddon", true, "header.uuid is not a UUID"},
        {Fixtures / "not_a_zip.mcaddon", true, "not a zip archive"},
        {Fixtures / "no_such_file.mcaddon", false, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packaged.filename().string());
        TempDir storage;
        storage.Write("copy.mcaddon", "the earlier copy");
        InstallProgress progress;
        auto prepared = PrepareAddon(c.packaged, storage.Path() / "copy.mcaddon", std::nullopt, progress);
        ASSERT_FALSE(prepared);
        EXPECT_EQ(prepared.GetError().kind == AddonCheck::Damaged, c.damaged);
        EXPECT_THAT(prepared.GetError().cause, HasSubstr(c.cause));
        EXPECT_EQ(ReadBytes(storage.Path() / "copy.mcaddon"), "the earlier copy");
        EXPECT_EQ(progress.Done(), 0u);
    }
}

// A copy that cannot be written says why, naming the place.
TEST(AddonPreparation, ACopyThatCannotBeWrittenFails)
{
    TempDir storage;
    InstallProgress progress;
    auto prepared = PrepareAddon(Fixtures / "sound_folders.mcaddon", storage.Path() / "no_folder" / "copy.mcaddon",
                                 std::nullopt, progress);
    ASSERT_FALSE(prepared);
    // The missing folder is this machine's failure, not damage in the add-on.
    EXPECT_NE(prepared.GetError().kind, AddonCheck::Damaged);
    EXPECT_THAT(prepared.GetError().cause, HasSubstr("no_folder"));
}

} // namespace
