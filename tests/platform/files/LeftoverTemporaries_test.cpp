#include "platform/files/LeftoverTemporaries.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileDescriptor.h"

#include "support/Outcome.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <sys/file.h>

namespace {

namespace fs = std::filesystem;
using platform::TemporariesOwner;

std::set<std::string> FilesUnder(const fs::path& root)
{
    std::set<std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(root))
        files.insert(entry.path().lexically_relative(root).string());
    return files;
}

// The lock a writer holds on its temporary file while it writes it, as another run's writer would.
int LockedAsWritten(const fs::path& file)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
}

TEST(LeftoverTemporaries, WhatGoesDependsOnWhoWritesTheFolder)
{
    const std::string leftover = platform::TemporaryName(0x0000abcd00000003ULL);
    const std::string written = platform::TemporaryName(0x1234567890abcdefULL);
    const std::string folderOfThatName = platform::TemporaryName(5);
    struct Case {
        const char* what;
        TemporariesOwner owner;
        bool recursive;
        std::set<std::string> kept;
    };
    const std::set<std::string> always = {"addons", ".prefs.json.tmp-1-0", "Dragons.mcaddon", folderOfThatName,
                                          folderOfThatName + "/inside"};
    auto with = [&](std::set<std::string> more) {
        more.insert(always.begin(), always.end());
        return more;
    };
    const Case cases[] = {
        // Shared: another run may be writing; its lock keeps its file.
        {"shared, alone", TemporariesOwner::Shared, false, with({written, "addons/" + leftover})},
        {"shared, with subfolders", TemporariesOwner::Shared, true, with({written})},
        // This run's alone: nothing can be under way at start-up, whatever the locks say.
        {"this run's, alone", TemporariesOwner::ThisRun, false, with({"addons/" + leftover})},
        {"this run's, with subfolders", TemporariesOwner::ThisRun, true, always},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write(leftover, "half");
        dir.Write("addons/" + leftover, "half");
        dir.Write(written, "being written");
        dir.Write(".prefs.json.tmp-1-0", "not our name");
        dir.Write("Dragons.mcaddon", "kept");
        dir.Write(folderOfThatName + "/inside", "a folder of that name stays");
        platform::FileDescriptor writer(LockedAsWritten(dir.Path() / written));

        size_t removed = platform::RemoveLeftoverTemporaries(dir.Path(), c.recursive, c.owner);
        std::set<std::string> files = FilesUnder(dir.Path());
        EXPECT_EQ(files, c.kept) << c.what;
        EXPECT_EQ(removed, always.size() + 3 - files.size()) << c.what;
    }
}

TEST(LeftoverTemporaries, LinkOfThatNameIsLeftAndItsTargetKept)
{
    for (TemporariesOwner owner : {TemporariesOwner::ThisRun, TemporariesOwner::Shared}) {
        TempDir dir;
        dir.Write("target", "kept");
        fs::create_symlink(dir.Path() / "target", dir.Path() / platform::TemporaryName(1));
        EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.Path(), true, owner), 0u);
        EXPECT_EQ(FilesUnder(dir.Path()).size(), 2u);
    }
}

TEST(LeftoverTemporaries, MissingFolderIsNoError)
{
    TempDir dir;
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.Path() / "absent", true, TemporariesOwner::Shared), 0u);
}

// A write in progress in a shared folder, found by another run's clean-up, is finished whole.
TEST(LeftoverTemporaries, WriteUnderWayIsNotTakenForALeftover)
{
    TempDir dir;
    dir.Write("source", std::string(1 << 20, 's'));
    size_t removedMidway = 0;
    platform::Status copied =
        platform::CopyFileAtomically(dir.Path() / "source", dir.Path() / "copy", [&](std::uint64_t) {
            removedMidway += platform::RemoveLeftoverTemporaries(dir.Path(), false, TemporariesOwner::Shared);
        });
    EXPECT_TRUE(copied) << Outcome(copied);
    EXPECT_EQ(removedMidway, 0u);
    EXPECT_EQ(fs::file_size(dir.Path() / "copy"), 1u << 20);
}

} // namespace
