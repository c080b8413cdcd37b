/*
 * Checks how version texts are parsed, ordered and written back, with accepted and refused texts
 * side by side.
 */
#include "app/catalogue/GameVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(GameVersion, ParsesTwoToFourNumbers)
{
    // The bound of a single number shows in the last entries: 99999 is accepted, 100000 refused.
    const std::string good[] = {"1.20", "1.20.0", "1.21.100.6", "0.0", "99999.1"};
    const std::string bad[] = {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "1.2a", "-1.2", "1.+2", " 1.2", "100000.1"};
    for (const std::string& text : good)
        EXPECT_TRUE(GameVersion::Parse(text)) << text;
    for (const std::string& text : bad)
        EXPECT_FALSE(GameVersion::Parse(text)) << text;
}

TEST(GameVersion, ComparesNumberByNumber)
{
    auto v = [](const char* text) { return *GameVersion::Parse(text); };
    // A number left out counts as zero.
    EXPECT_EQ(v("1.21"), v("1.21.0"));
    EXPECT_LT(v("1.21.2"), v("1.21.50"));
    // As text 1.9 would come after 1.10; as numbers 9 is below 10.
    EXPECT_LT(v("1.9"), v("1.10"));
    EXPECT_GT(v("2.0"), v("1.99.99.99"));
}

} // namespace

TEST(GameVersion, WritesTwoNumbersAtLeastWithoutTrailingZeros)
{
    const std::vector<std::pair<const char*, const char*>> cases{
        {"1.21.0", "1.21"}, {"1.21.50", "1.21.50"}, {"1.0", "1.0"}, {"1.20.0.1", "1.20.0.1"}, {"2.0.0.0", "2.0"}};
    for (const auto& [text, written] : cases)
        EXPECT_EQ(GameVersion::Parse(text)->ToString(), written) << text;
}
