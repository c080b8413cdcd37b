/*
 * Checks that a Result or Status carries either a value or an Error, and that an Error can be told
 * apart by kind and read as one sentence. Errors are built directly or from an errno code, then
 * read back through GetError, kind and Message, so both the wording and the choice of kind are
 * fixed here.
 */
#include "platform/base/Result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace platform {
namespace {

TEST(Result, HoldsAValueOrAnError)
{
    Result<std::unique_ptr<int>> good = std::make_unique<int>(7);
    ASSERT_TRUE(good.Ok());
    EXPECT_EQ(*good.Value(), 7);
    // A unique_ptr cannot be copied, so Value on an rvalue result has to let the pointer be moved
    // out.
    std::unique_ptr<int> taken = std::move(good).Value();
    EXPECT_EQ(*taken, 7);

    Result<int> bad = Error{ErrorKind::Missing, "Cannot open", "the asset a.scene", "No such file or directory"};
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.GetError().kind, ErrorKind::Missing);

    // A Status made without arguments already means success; assigning an Error turns it into a
    // failure.
    Status done;
    EXPECT_TRUE(done.Ok());
    Status failed = Error{ErrorKind::Failed, "Cannot write", "prefs.json", ""};
    EXPECT_FALSE(failed.Ok());
}

TEST(Error, MessageLeavesOutWhatIsEmpty)
{
    struct Case {
        Error error;
        std::string message;
    };
    // The colon appears only when something stands on both sides of it: with no detail the
    // sentence ends after the asset, and with only a detail it is "out of memory" alone.
    const Case cases[] = {
        {{ErrorKind::Failed, "Cannot open", "the asset a.scene", "Permission denied"},
         "Cannot open the asset a.scene: Permission denied"},
        {{ErrorKind::Failed, "Cannot open", "the asset a.scene", ""}, "Cannot open the asset a.scene"},
        {{ErrorKind::Failed, "", "line 3", "a comma is missing"}, "line 3: a comma is missing"},
        {{ErrorKind::Failed, "", "", "out of memory"}, "out of memory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.Message(), c.message);
}

// The kind is what callers branch on: "no such file" and "a folder where a file should be" must not read as any
// failure.
TEST(Error, FromErrnoTellsMissingAndInvalidFromTheRest)
{
    const std::pair<int, ErrorKind> cases[] = {
        {ENOENT, ErrorKind::Missing}, {ENOTDIR, ErrorKind::Missing}, {EISDIR, ErrorKind::Invalid},
        {EACCES, ErrorKind::Failed},  {ENOSPC, ErrorKind::Failed},
    };
    for (auto [code, kind] : cases) {
        Error error = Error::FromErrno(code, "Cannot open", "/x/a.json");
        EXPECT_EQ(error.kind, kind) << code;
        EXPECT_EQ(error.Message(), std::string("Cannot open /x/a.json: ") + std::strerror(code));
    }
}

} // namespace
} // namespace platform
