#include "platform/files/AtomicFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>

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
        ASSERT_EQ(platform::WriteFileAtomically(dir.Path() / "addons/a.mcaddon", c.after), "");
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
        std::string error;
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            error = platform::WriteFileAtomically(dir.Path() / c.target, replacement);
        }
        EXPECT_NE(error.find(dir.Path().string()), std::string::npos) << c.name << ": \"" << error << "\"";
        // The old file is whole and no temporary file is left.
        EXPECT_EQ(Snapshot(dir.Path()), before) << c.name;
    }
}

TEST(AtomicFile, NameAtTheFileNameLimitIsWritten)
{
    TempDir dir;
    // 255 bytes is the longest name most file systems take; the temporary name must not grow from it.
    const std::string name(255, 'n');
    ASSERT_EQ(platform::WriteFileAtomically(dir.Path() / name, "content"), "");
    EXPECT_EQ(Read(dir.Path() / name), "content");
}

TEST(AtomicFile, TemporaryNamesAreRecognisedExactly)
{
    struct Case {
        std::string name;
        std::optional<pid_t> writer;
    };
    const Case cases[] = {
        {".modshelf-0000abcd-00000001.tmp", 0xabcd},
        {".modshelf-0000ABCD-00000001.tmp", std::nullopt},
        {".modshelf-0000abcd-0000001.tmp", std::nullopt},
        {".modshelf-0000abcd_00000001.tmp", std::nullopt},
        {".modshelf-0000abcd-00000001.tmpx", std::nullopt},
        {"modshelf-0000abcd-00000001.tmp.", std::nullopt},
        {".prefs.json.tmp-1234-0", std::nullopt},
    };
    for (auto& c : cases)
        EXPECT_EQ(platform::TemporaryFileWriter(c.name), c.writer) << c.name;
}

} // namespace
