#include "platform/files/AtomicFile.h"

#include "support/Outcome.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/VariedBytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

size_t EntriesIn(const fs::path& dir)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Every file and folder under `root` with its content ("/" for a folder).
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (auto& entry : fs::recursive_directory_iterator(root))
        tree[fs::relative(entry.path(), root).string()] = entry.is_directory() ? "/" : Read(entry.path());
    return tree;
}

// Lowers the largest file this process may write, so that a write fails half way like on a full disk. Root is not
// exempt from it, unlike from a read-only directory.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Past the limit the kernel sends SIGXFSZ, which would end the test; ignored, the write fails with EFBIG.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*previous)(int) = SIG_DFL;
};

TEST(AtomicFile, WriteReplacesAnExistingFileWhole)
{
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"a much longer old content than the new one", "short"},
        {"", std::string(200000, 'n')},
        {"old", ""},
    };
    for (auto& c : cases) {
        TempDir dir;
        dir.Write("addons/a.mcaddon", c.before);
        ASSERT_TRUE(platform::WriteFileAtomically(dir.Path() / "addons/a.mcaddon", c.after));
        EXPECT_EQ(Read(dir.Path() / "addons/a.mcaddon"), c.after);
        // No temporary file is left beside it.
        EXPECT_EQ(EntriesIn(dir.Path() / "addons"), 1u);
    }
}

TEST(AtomicFile, FailedWriteLeavesEverythingAsItWas)
{
    struct Case {
        const char* name;
        const char* target;
        rlim_t sizeLimit; // 0: none
    };
    const Case cases[] = {
        // A sixteenth of the bytes reach the temporary file; then the write fails.
        {"write cut short", "addons/a.mcaddon", 4096},
        // The rename cannot put a file over a directory.
        {"target is a directory", "addons/dir.mcaddon", 0},
        {"directory missing", "gone/a.mcaddon", 0},
    };
    const std::string replacement(64 * 1024, 'x');
    for (auto& c : cases) {
        TempDir dir;
        dir.Write("addons/a.mcaddon", "old content");
        dir.Write("addons/dir.mcaddon/inside.txt", "kept");
        auto before = Snapshot(dir.Path());
        platform::Status written;
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            written = platform::WriteFileAtomically(dir.Path() / c.target, replacement);
        }
        EXPECT_NE(Outcome(written).find(dir.Path().string()), std::string::npos)
            << c.name << ": \"" << Outcome(written) << "\"";
        // The old file is whole and no temporary file is left.
        EXPECT_EQ(Snapshot(dir.Path()), before) << c.name;
    }
}

TEST(AtomicFile, CopyEqualsTheSourceAndProgressGrowsToItsSize)
{
    struct Case {
        const char* name;
        // Where the source is: beside the target, where the kernel copies, or on another file system, where it
        // may refuse to and the copy goes through a buffer.
        const char* sourceTmpdir;
        size_t size;
    };
    const Case cases[] = {
        {"empty", nullptr, 0},
        {"beside the target", nullptr, (size_t{9} << 20) + 5},
        {"from another file system", "/dev/shm", (size_t{1} << 20) + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sourceTmpdir && !fs::is_directory(c.sourceTmpdir))
            continue;
        TempDir dir;
        std::optional<ScopedEnv> tmpdir;
        if (c.sourceTmpdir)
            tmpdir.emplace("TMPDIR", c.sourceTmpdir);
        TempDir sourceDir;
        const std::string content = VariedBytes(c.size);
        sourceDir.Write("pack.mcaddon", content);
        std::vector<std::uint64_t> reported;

        auto record = [&reported](std::uint64_t bytesCopied) { reported.push_back(bytesCopied); };
        ASSERT_TRUE(
            platform::CopyFileAtomically(sourceDir.Path() / "pack.mcaddon", dir.Path() / "copy.mcaddon", record));

        EXPECT_TRUE(Read(dir.Path() / "copy.mcaddon") == content);
        EXPECT_EQ(EntriesIn(dir.Path()), 1u);
        for (size_t i = 1; i < reported.size(); ++i)
            EXPECT_GT(reported[i], reported[i - 1]) << i;
        EXPECT_EQ(reported.empty() ? 0 : reported.back(), c.size);
        // A large file moves the bar more than once.
        if (c.size > (size_t{1} << 20)) {
            EXPECT_GT(reported.size(), 1u);
        }
    }
}

TEST(AtomicFile, FailedCopyLeavesEverythingAsItWas)
{
    struct Case {
        const char* name;
        const char* source;
        const char* target;
        bool progressThrows;
    };
    const Case cases[] = {
        {"source missing", "addons/gone.mcaddon", "addons/a.mcaddon", false},
        {"source a directory", "addons/dir.mcaddon", "addons/a.mcaddon", false},
        {"target folder missing", "addons/b.mcaddon", "gone/a.mcaddon", false},
        {"progress throws", "addons/b.mcaddon", "addons/a.mcaddon", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("addons/a.mcaddon", "old content");
        dir.Write("addons/b.mcaddon", std::string(300 * 1024, 'b'));
        dir.Write("addons/dir.mcaddon/inside.txt", "kept");
        auto before = Snapshot(dir.Path());
        std::function<void(std::uint64_t)> progress;
        if (c.progressThrows)
            progress = [](std::uint64_t) { throw std::runtime_error("cancelled"); };

        platform::Status copied;
        bool threw = false;
        try {
            copied = platform::CopyFileAtomically(dir.Path() / c.source, dir.Path() / c.target, progress);
        } catch (const std::runtime_error&) {
            threw = true;
        }

        EXPECT_EQ(threw, c.progressThrows);
        if (!c.progressThrows) {
            EXPECT_NE(Outcome(copied).find(dir.Path().string()), std::string::npos) << "\"" << Outcome(copied) << "\"";
        }
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

TEST(AtomicFile, NameAtTheFileNameLimitIsWritten)
{
    TempDir dir;
    // 255 bytes is the longest name most file systems take; the temporary name must not grow from it.
    const std::string name(255, 'n');
    ASSERT_TRUE(platform::WriteFileAtomically(dir.Path() / name, "content"));
    EXPECT_EQ(Read(dir.Path() / name), "content");
}

TEST(AtomicFile, TemporaryNamesAreRecognisedExactly)
{
    struct Case {
        std::string name;
        std::optional<std::uint64_t> bits;
    };
    const Case cases[] = {
        // An earlier version's name: process id, then counter.
        {".modshelf-0000abcd-00000001.tmp", 0x0000abcd00000001ULL},
        {".modshelf-ffffffff-ffffffff.tmp", 0xffffffffffffffffULL},
        {".modshelf-0000ABCD-00000001.tmp", std::nullopt},
        {".modshelf-0000abcd-0000001.tmp", std::nullopt},
        {".modshelf-0000abcd_00000001.tmp", std::nullopt},
        {".modshelf-0000abcd-00000001.tmpx", std::nullopt},
        {".modshelf-+000abcd-00000001.tmp", std::nullopt},
        {"modshelf-0000abcd-00000001.tmp.", std::nullopt},
        {".prefs.json.tmp-1234-0", std::nullopt},
    };
    for (auto& c : cases) {
        EXPECT_EQ(platform::ParseTemporaryName(c.name), c.bits) << c.name;
        if (c.bits) {
            EXPECT_EQ(platform::TemporaryName(*c.bits), c.name);
        }
    }
}

// Process ids repeat (containers, sandboxes): a leftover that an earlier process of this one's id left under the
// names it would have chosen must not stop a write.
TEST(AtomicFile, LeftoversUnderThisProcessIdDoNotBlockWrites)
{
    TempDir dir;
    for (std::uint64_t counter = 0; counter < 64; ++counter)
        dir.Write(platform::TemporaryName(static_cast<std::uint64_t>(getpid()) << 32 | counter), "left");
    for (int write = 0; write < 8; ++write) {
        ASSERT_TRUE(platform::WriteFileAtomically(dir.Path() / "target", "content " + std::to_string(write)));
        ASSERT_TRUE(platform::CopyFileAtomically(dir.Path() / "target", dir.Path() / "copy"));
    }
    EXPECT_EQ(Read(dir.Path() / "copy"), "content 7");
    EXPECT_EQ(EntriesIn(dir.Path()), 64u + 2u) << "no temporary of the writes stays";
}

} // namespace
