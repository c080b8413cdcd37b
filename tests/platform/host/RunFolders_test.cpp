#include "platform/host/RunFolders.h"

#include "tests/support/ScopedEnv.h"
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
