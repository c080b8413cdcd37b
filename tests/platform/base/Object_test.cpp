#include "platform/base/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

struct Target : Object {
    int value = 7;
};

TEST(Weak, ReadsAsEmptyOnceItsObjectIsGone)
{
    auto target = std::make_unique<Target>();
    Weak<Target> weak(target.get());
    EXPECT_EQ(weak.Get(), target.get());
    EXPECT_EQ(weak->value, 7);

    target.reset();

    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_FALSE(weak);
}

TEST(WeakDeathTest, CallThroughAHandleWhoseObjectIsGoneAsserts)
{
    auto target = std::make_unique<Target>();
    Weak<Target> weak(target.get());
    target.reset();

    EXPECT_DEBUG_DEATH((void)weak.operator->(), "Weak handle whose object is gone");
}

} // namespace
} // namespace platform
