/*
 * Checks how UTF-8 text is measured and stepped through, including bytes that form no valid
 * sequence.
 */
#include "platform/ui/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Utf8, SequenceLengthAcceptsOnlyWellFormedSequences)
{
    // A length of 0 means that no well-formed sequence starts at the given position.
    struct Case {
        std::string bytes;
        size_t length;
    } cases[] = {
        {"a", 1},
        {"\xc3\xa9", 2}, // é
        {"\xe2\x82\xac", 3}, // €
        {"\xf0\x9d\x84\x9e", 4}, // U+1D11E
        {"\x80", 0}, // stray continuation
        {"\xc0\xaf", 0}, // overlong '/'
        {"\xe0\x80\xaf", 0}, // overlong '/'
        {"\xed\xa0\x80", 0}, // surrogate
        {"\xf4\x90\x80\x80", 0}, // beyond U+10FFFF
        {"\xe2\x82", 0}, // cut off
        {"\xff", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::SequenceLength(c.bytes, 0), c.length) << c.bytes;
}

TEST(Utf8, NextAlwaysAdvancesToABoundary)
{
    // The euro sign is passed in one step, from 1 to 4. The stray byte at 4 and the three bytes of
    // the cut-off sequence each take a step of one, so six positions are seen and six code points
    // counted.
    const std::string text = "a\xe2\x82\xac\x80\xf0\x9d\x84";
    std::string seen;
    for (size_t pos = 0; pos < text.size(); pos = Utf8::Next(text, pos))
        seen += std::to_string(pos) + ",";
    EXPECT_EQ(seen, "0,1,4,5,6,7,");
    EXPECT_EQ(Utf8::CountCodePoints(text), 6u);
}

} // namespace
} // namespace platform
