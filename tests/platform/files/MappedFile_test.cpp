#include "platform/files/MappedFile.h"

#include "platform/files/WholeFile.h"

#include "tests/support/FileShapes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace platform {
namespace {

TEST(MappedFile, RefusesWhatAWholeReadRefusesWithTheSameError)
{
    TempDir dir;
    for (FileShape shape : AllFileShapes) {
        SCOPED_TRACE(ShapeName(shape));
        const std::filesystem::path path = dir.Path() / ShapeName(shape);
        MakeFileShape(path, shape, 1025);
        auto mapped = MappedFile::Open(path, "the file", 1024);
        auto read = ReadWholeFile(path, "the file", 1024);
        ASSERT_FALSE(mapped.Ok());
        ASSERT_FALSE(read.Ok());
        EXPECT_EQ(mapped.GetError().kind, read.GetError().kind);
        EXPECT_EQ(mapped.GetError().Message(), read.GetError().Message());
    }
    auto absent = MappedFile::Open(dir.Path() / "absent", "the file", 1024);
    ASSERT_FALSE(absent.Ok());
    EXPECT_EQ(absent.GetError().kind, ErrorKind::Missing);
}

TEST(MappedFile, AReleasedPartReadsAsItWasAndAnEmptyFileAsNothing)
{
    TempDir dir;
    std::string content;
    for (int i = 0; content.size() < 64 * 1024; ++i)
        content += std::to_string(i) + ",";
    dir.Write("file", content);
    dir.Write("empty", "");
    auto mapped = MappedFile::Open(dir.Path() / "file", "the file", content.size());
    ASSERT_TRUE(mapped.Ok()) << mapped.GetError().Message();
    ASSERT_EQ(mapped->Text(), content);
    const std::pair<size_t, size_t> parts[] = {{0, 10'000}, {5'000, 40'000}, {0, content.size() + 1}};
    for (auto [begin, end] : parts) {
        mapped->Release(begin, end);
        EXPECT_EQ(mapped->Text(), content);
    }
    MappedFile moved = std::move(mapped).Value();
    EXPECT_EQ(moved.Text(), content);

    auto empty = MappedFile::Open(dir.Path() / "empty", "the file", 1024);
    ASSERT_TRUE(empty.Ok()) << empty.GetError().Message();
    EXPECT_TRUE(empty->Text().empty());
}

} // namespace
} // namespace platform
