#include "platform/files/WholeFile.h"

#include "tests/support/FileShapes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WholeFile, WhatIsNoSmallRegularFileIsRefusedAtOnceNamingWhatItIs)
{
    struct Case {
        FileShape shape;
        const char* named;
    };
    const Case cases[] = {
        {FileShape::Folder, "it is a folder"},
        {FileShape::NamedPipe, "it is a named pipe"},
        {FileShape::LinkToZeroDevice, "it is a device"},
        {FileShape::Oversize, "it is larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ShapeName(c.shape));
        TempDir dir;
        MakeFileShape(dir.Path() / "file", c.shape, 1025);
        WholeFile read = ReadWholeFile(dir.Path() / "file", "the file", 1024);
        EXPECT_FALSE(read.success);
        EXPECT_FALSE(read.missing);
        EXPECT_EQ(read.tooLarge, c.shape == FileShape::Oversize);
        EXPECT_EQ(read.error, "Cannot read the file " + (dir.Path() / "file").string() + ": " + c.named +
                                  (c.shape == FileShape::Oversize ? "" : ", not a regular file"));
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
