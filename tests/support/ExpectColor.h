#pragma once

// Colours compared channel by channel, as float arithmetic leaves them.

#include "platform/math/Color.h"

#include <gtest/gtest.h>

inline void ExpectColor(platform::Color actual, platform::Color expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-6);
    EXPECT_NEAR(actual.g, expected.g, 1e-6);
    EXPECT_NEAR(actual.b, expected.b, 1e-6);
    EXPECT_NEAR(actual.a, expected.a, 1e-6);
}
