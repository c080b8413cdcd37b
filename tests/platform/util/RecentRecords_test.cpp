#include "platform/util/RecentRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::RecentRecords;
using ::testing::ElementsAreArray;

TEST(RecentRecords, KeepsTheLatestUpToItsCapacityAndCountsThemAll)
{
    struct Case {
        size_t added;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {0, {}}, {2, {0, 1}}, {3, {0, 1, 2}}, {4, {1, 2, 3}}, {1000, {997, 998, 999}},
    };
    for (const Case& c : cases) {
        RecentRecords<int> records(3);
        for (size_t i = 0; i < c.added; ++i)
            records.Add(static_cast<int>(i));
        EXPECT_THAT(records.Kept(), ElementsAreArray(c.kept)) << c.added;
        EXPECT_EQ(records.Count(), c.added);
    }
}

} // namespace
