#include "platform/base/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform {
namespace {

TEST(Result, HoldsAValueOrAnError)
{
    Result<std::unique_ptr<int>> good = std::make_unique<int>(7);
    ASSERT_TRUE(good.Ok());
    EXPECT_EQ(*good.Value(), 7);
    std::unique_ptr<int> taken = std::move(good).Value();
    EXPECT_EQ(*taken, 7);

    Result<int> bad = Error{ErrorKind::Missing, "Cannot open", "the asset a.scene", "No such file or directory"};
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.GetError().kind, ErrorKind::Missing);

    Status done;
    EXPECT_TRUE(done.Ok());
    Status failed = Error{ErrorKind::Failed, "Cannot write", "prefs.json", ""};
    EXPECT_FALSE(failed.Ok());
}

TEST(Error, MessageLeavesOutWhatIsEmpty)
{
    struct Case { Error error; std::string message; };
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

} // namespace
} // namespace platform
