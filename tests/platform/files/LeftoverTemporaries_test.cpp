#include "platform/files/LeftoverTemporaries.h"

#include "platform/files/AtomicFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string TemporaryName(pid_t writer, unsigned counter)
{
    char name[platform::TemporaryNameLength + 1];
    std::snprintf(name, sizeof name, "%s%08x-%08x%s", platform::TemporaryPrefix, static_cast<unsigned>(writer),
                  counter, platform::TemporarySuffix);
    return name;
}

// The id of a process that has ended, for as long as nothing reuses it.
pid_t EndedProcess()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::set<std::string> FilesUnder(const fs::path& root)
{
    std::set<std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(root))
        files.insert(entry.path().lexically_relative(root).string());
    return files;
}

TEST(LeftoverTemporaries, OnlyTemporariesOfEndedWritersGo)
{
    TempDir dir;
    pid_t ended = EndedProcess();
    const std::string leftover = TemporaryName(ended, 3);
    const std::string live = TemporaryName(getpid(), 4);
    dir.Write(leftover, "half");
    dir.Write("addons/" + leftover, "half");
    dir.Write(live, "being written");
    dir.Write(".prefs.json.tmp-1-0", "not our name");
    dir.Write("Dragons.mcaddon", "kept");
    dir.Write(TemporaryName(ended, 5) + "/inside", "a folder of that name stays");

    EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.Path(), false), 1u);
    EXPECT_EQ(FilesUnder(dir.Path()).count(leftover), 0u);
    EXPECT_EQ(FilesUnder(dir.Path()).count("addons/" + leftover), 1u) << "only the folder itself without recursion";

    EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.Path(), true), 1u);
    std::set<std::string> expected = {"addons", live, ".prefs.json.tmp-1-0", "Dragons.mcaddon",
                                      TemporaryName(ended, 5), TemporaryName(ended, 5) + "/inside"};
    EXPECT_EQ(FilesUnder(dir.Path()), expected);
}

TEST(LeftoverTemporaries, LinkOfThatNameIsLeftAndItsTargetKept)
{
    TempDir dir;
    dir.Write("target", "kept");
    fs::create_symlink(dir.Path() / "target", dir.Path() / TemporaryName(EndedProcess(), 1));
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.Path(), true), 0u);
    EXPECT_EQ(FilesUnder(dir.Path()).size(), 2u);
}

TEST(LeftoverTemporaries, MissingFolderIsNoError)
{
    TempDir dir;
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.Path() / "absent", true), 0u);
}

} // namespace
