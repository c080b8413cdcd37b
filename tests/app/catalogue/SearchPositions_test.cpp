#include "app/catalogue/SearchPositions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Past 65 536 entries a position takes more than two bytes, and the order must still give it back whole.
TEST(SearchPositions, GivesBackEveryPositionOfAnyCatalogue)
{
    for (size_t count : {size_t{1}, size_t{65'536}, size_t{65'537}, size_t{1} << 24}) {
        const std::vector<std::uint32_t> positions{static_cast<std::uint32_t>(count - 1), 0,
                                                   static_cast<std::uint32_t>(count / 2)};
        const SearchPositions order(positions, count);
        ASSERT_EQ(order.Size(), positions.size()) << count;
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_EQ(order[i], positions[i]) << count << " at " << i;
    }
    EXPECT_EQ(SearchPositions().Size(), 0u);
}

} // namespace
