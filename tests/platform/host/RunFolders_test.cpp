#include "platform/host/RunFolders.h"

#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* n, const std::string& value) : name(n)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

std::string Refusal(const CommandLine& options)
{
    try {
        RunFolders folders(options, "assets", DeviceProfile{});
    } catch (const RunFolders::Unusable& e) {
        return e.what();
    }
    return "";
}

TEST(RunFolders, DataFolderUnderAPlainFileIsUnusableAndNamed)
{
    TempDir dir;
    dir.Write("file", "x");
    CommandLine options;
    options.headless = true;
    options.script = "s";
    for (std::string data : {(dir.Path() / "file/data").string(), (dir.Path() / "file").string()}) {
        options.dataDir = data;
        EXPECT_THAT(Refusal(options), StartsWith("cannot use the data folder " + data + ": ")) << data;
    }
}

TEST(RunFolders, TemporaryFolderThatIsNotThereIsUnusableAndNamed)
{
    TempDir dir;
    std::string nowhere = (dir.Path() / "nowhere").string();
    ScopedEnv tmpdir("TMPDIR", nowhere);
    CommandLine options;
    options.headless = true;
    options.script = "s";
    std::string refusal = Refusal(options);
    EXPECT_THAT(refusal, StartsWith("cannot use the temporary folder " + nowhere + " (TMPDIR): "));
    EXPECT_THAT(refusal, HasSubstr("No such file or directory"));
}

} // namespace
} // namespace platform
