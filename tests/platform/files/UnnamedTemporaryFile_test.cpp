#include "platform/files/UnnamedTemporaryFile.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using ::testing::HasSubstr;

// The file lives in TMPDIR without a name: what is written reads back, and the folder stays empty, open or closed.
TEST(UnnamedTemporaryFile, KeepsWhatIsWrittenAndLeavesNothingInTheTemporaryFolder)
{
    TempDir folder;
    ScopedEnv tmpdir("TMPDIR", folder.Path().string());
    std::string error;
    std::FILE* file = platform::OpenUnnamedTemporaryFile(error);
    ASSERT_NE(file, nullptr) << error;
    const std::string text = "scratch bytes";
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::rewind(file);
    std::string back(text.size(), '\0');
    EXPECT_EQ(std::fread(back.data(), 1, back.size(), file), text.size());
    EXPECT_EQ(back, text);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    std::fclose(file);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(UnnamedTemporaryFile, ATemporaryFolderThatIsNotThereIsSaid)
{
    TempDir folder;
    ScopedEnv tmpdir("TMPDIR", (folder.Path() / "gone").string());
    std::string error;
    EXPECT_EQ(platform::OpenUnnamedTemporaryFile(error), nullptr);
    EXPECT_THAT(error, HasSubstr("temporary folder"));
}

} // namespace
