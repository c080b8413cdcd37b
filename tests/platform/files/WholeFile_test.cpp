#include "platform/files/WholeFile.h"

#include "tests/support/FileShapes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WholeFile, WhatIsNoSmallRegularFileIsRefusedAtOnceNamingWhatItIs)
{
    for (FileShape shape : AllFileShapes) {
        SCOPED_TRACE(ShapeName(shape));
        TempDir dir;
        MakeFileShape(dir.Path() / "file", shape, 1025);
        auto read = ReadWholeFile(dir.Path() / "file", "the file", 1024);
        ASSERT_FALSE(read.Ok());
        const Error& error = read.GetError();
        EXPECT_EQ(error.kind, shape == FileShape::Oversize ? ErrorKind::TooLarge : ErrorKind::Invalid);
        EXPECT_EQ(error.cause, ShapeRefusal(shape, 1024));
        EXPECT_EQ(error.Message(), "Cannot read the file " + (dir.Path() / "file").string() + ": " + error.cause);
    }
}

TEST(WholeFile, NothingAtThePathIsMissingAndAFileAtTheLimitIsRead)
{
    TempDir dir;
    dir.Write("file", std::string(1024, 'x'));
    dir.Write("plain", "x");
    const std::filesystem::path absent[] = {dir.Path() / "absent", dir.Path() / "plain" / "below"};
    for (const auto& path : absent) {
        auto read = ReadWholeFile(path, "the file");
        ASSERT_FALSE(read.Ok()) << path;
        EXPECT_EQ(read.GetError().kind, ErrorKind::Missing) << path;
    }
    auto read = ReadWholeFile(dir.Path() / "file", "the file", 1024);
    ASSERT_TRUE(read.Ok()) << read.GetError().Message();
    EXPECT_EQ(read->size(), 1024u);
}

} // namespace
} // namespace platform
