#include "platform/ui/ItemEffectBase.h"

#include <gtest/gtest.h>

#include <utility>

namespace platform {
namespace {

TEST(ItemEffectBase, AbsoluteEffectRatioIsOneLessTheDistanceUnclamped)
{
    const std::pair<float, float> cases[] = {{0, 1}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-1, 0}, {2, -1}};
    for (auto [displacement, ratio] : cases)
        EXPECT_FLOAT_EQ(ItemEffectBase::AbsoluteEffectRatio(displacement), ratio) << "displacement " << displacement;
}

} // namespace
} // namespace platform
