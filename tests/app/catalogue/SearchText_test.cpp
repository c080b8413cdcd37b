/*
 * Checks how text is folded to a plain lower-case form and then cut into words. Folding is tried
 * both as a new string and appended to an existing one, and cutting both with a fresh vector and a
 * reused one.
 */
#include "app/catalogue/SearchText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SearchText, FoldsCaseAndAccentsOfOurLanguages)
{
    struct Case {
        std::string text;
        std::string folded;
    };
    // Each punctuation mark becomes one space and runs are not merged, so ?" before f leaves two.
    // The explicit length of 7 keeps the zero byte inside the string.
    const Case cases[] = {
        {"Pokémon", "pokemon"},
        {"DRACHEN", "drachen"},
        {"Straße ẞ", "strasse ss"},
        {"Ævø Œuf Ñandú ção", "aevo oeuf nandu cao"},
        {"Łódź Čeština", "lodz cestina"},
        {"Драконы ЁЛКА ѐ", "драконы елка е"},
        {"Ђаво", "ђаво"},
        {"Cafe\xCC\x81", "cafe"},
        {"a-b,c.d!e?\"f\" «g» 2×3", "a b c d e  f   g  2 3"},
        {std::string("ok\xFFno\x00x", 7), "ok no x"},
        {"日本", "日本"},
    };
    std::string shared = "kept ";
    for (const Case& c : cases) {
        EXPECT_EQ(SearchText::Fold(c.text), c.folded) << c.text;
        std::string onto = shared;
        SearchText::FoldOnto(onto, c.text);
        EXPECT_EQ(onto, shared + c.folded) << c.text;
    }
}

TEST(SearchText, WordsAreCutOnSpacesAlone)
{
    EXPECT_EQ(SearchText::Words("  sky  islands "), (std::vector<std::string_view>{"sky", "islands"}));
    EXPECT_TRUE(SearchText::Words("   ").empty());
    EXPECT_TRUE(SearchText::Words("").empty());

    // Holds more words than the new text has, so a leftover would show.
    std::vector<std::string_view> reused{"old", "words", "here"};
    SearchText::Words(" new one", reused);
    EXPECT_EQ(reused, (std::vector<std::string_view>{"new", "one"}));
}

} // namespace
