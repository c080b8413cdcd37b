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
        WholeFile read = ReadWholeFile(dir.Path() / "file", "the file", 1024);
        EXPECT_FALSE(read.success);
        EXPECT_FALSE(read.missing);
        EXPECT_EQ(read.tooLarge, shape == FileShape::Oversize);
        EXPECT_EQ(read.cause, ShapeRefusal(shape, 1024));
        EXPECT_EQ(read.error, "Cannot read the file " + (dir.Path() / "file").string() + ": " + read.cause);
        EXPECT_TRUE(read.bytes.empty());
    }
}

TEST(WholeFile, NothingAtThePathIsMissingAndAFileAtTheLimitIsRead)
{
    TempDir dir;
    dir.Write("file", std::string(1024, 'x'));
    dir.Write("plain", "x");
    const std::filesystem::path absent[] = {dir.Path() / "absent", dir.Path() / "plain" / "below"};
    for (const auto& path : absent) {
        WholeFile read = ReadWholeFile(path, "the file");
        EXPECT_FALSE(read.success) << path;
        EXPECT_TRUE(read.missing) << path;
    }
    WholeFile read = ReadWholeFile(dir.Path() / "file", "the file", 1024);
    EXPECT_TRUE(read.success) << read.error;
    EXPECT_EQ(read.bytes.size(), 1024u);
}

} // namespace
} // namespace platform
