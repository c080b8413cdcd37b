/*
 * Feeds titles and descriptions into a word index and asks it which positions hold a word that
 * starts with a given prefix. Build replays a fixed list of texts through the callback, and Find
 * gathers the answers as pairs of position and title flag, in the order they arrive. Comparing
 * those pairs as a vector checks order and repeats as well as content.
 */
#include "app/catalogue/SearchPostings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Texts {
    std::uint32_t position;
    std::uint32_t slot;
    std::string title;
    std::string description;
};

// The callback walks the whole list anew whenever it is called, because the index reads its texts
// in more than one pass and must see the same ones each time.
SearchPostings Build(const std::vector<Texts>& all)
{
    return SearchPostings::Build([&](const SearchPostings::AddTexts& add) {
        for (const Texts& texts : all)
            add(texts.position, texts.slot, texts.title, texts.description);
    });
}

using Postings = std::vector<std::pair<std::uint32_t, bool>>;

Postings Find(const SearchPostings& postings, std::string_view prefix, std::uint32_t slot)
{
    Postings found;
    postings.ForEachStartingWith(prefix, slot,
                                 [&](std::uint32_t position, bool inTitle) { found.emplace_back(position, inTitle); });
    return found;
}

// Positions far apart take several bytes of code each; a word in both texts of a slot is one posting.
TEST(SearchPostings, GivesEveryPositionOfTheWordsAPrefixStarts)
{
    const SearchPostings postings = Build({
        {0, 0, "Dragon Tower", "A dragon, a dragon"},
        {1, 1, "Drache", "Turm"},
        {127, 0, "Castle", "dragons live here"},
        {128, 0, "dragon", ""},
        {20'000, 2, "дракон", "dragon"},
        {20'000, 0, "Tower", "ride"},
        {(1u << 24) - 1, 0, "Ships", "with a dragon flag"},
    });
    struct Case {
        const char* prefix;
        std::uint32_t slot;
        Postings expected;
    };
    // An answer joins slot 0 with the slot asked for and goes word by word. For "dragon" in slot
    // 2, the word "dragon" gives 0, 128 and the last position from slot 0, then 20'000 from slot
    // 2, and "dragons" gives 127 last. Position 0 holds the word in both texts and counts as a
    // title match.
    const Case cases[] = {
        {"dragon", 0, {{0, true}, {128, true}, {(1u << 24) - 1, false}, {127, false}}},
        {"dragon", 2, {{0, true}, {128, true}, {(1u << 24) - 1, false}, {20'000, false}, {127, false}}},
        {"dra", 1, {{1, true}, {0, true}, {128, true}, {(1u << 24) - 1, false}, {127, false}}},
        {"tow", 0, {{0, true}, {20'000, true}}},
        {"r", 0, {{20'000, false}}},
        {"д", 2, {{20'000, true}}},
        {"д", 0, {}},
        {"turm", 0, {}},
        {"dragonsx", 0, {}},
        {"zzz", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(postings, c.prefix, c.slot), c.expected) << c.prefix << " in slot " << c.slot;
    EXPECT_TRUE(Find(Build({}), "", 0).empty());
}

// A word most entries hold marks them in a mask; a rare one beside it keeps its codes.
TEST(SearchPostings, GivesEveryPositionOfACommonWord)
{
    std::vector<Texts> all;
    for (std::uint32_t position = 0; position < 10; ++position)
        all.push_back({position, 0, "Add-on " + std::to_string(position), position == 9 ? "" : "New blocks"});
    // Entry 5 loses "on" and "blocks" but keeps "add" and "new", and entry 9 has no description,
    // so the common words have gaps inside and at the end.
    all[5] = {5, 0, "Add add", "add new"};
    const SearchPostings postings = Build(all);
    auto every = [](std::vector<std::uint32_t> positions, bool inTitle) {
        Postings expected;
        for (std::uint32_t position : positions)
            expected.emplace_back(position, inTitle);
        return expected;
    };
    struct Case {
        const char* prefix;
        Postings expected;
    };
    const Case cases[] = {
        {"add", every({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true)}, {"on", every({0, 1, 2, 3, 4, 6, 7, 8, 9}, true)},
        {"new", every({0, 1, 2, 3, 4, 5, 6, 7, 8}, false)},   {"7", every({7}, true)},
        {"b", every({0, 1, 2, 3, 4, 6, 7, 8}, false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(postings, c.prefix, 0), c.expected) << c.prefix;
}

TEST(SearchPostings, RefusesTextsThatChangeBetweenItsPasses)
{
    // The first pass is given "dragon" and later ones "castle", so the passes disagree about the
    // words.
    int pass = 0;
    EXPECT_THROW(SearchPostings::Build(
                     [&](const SearchPostings::AddTexts& add) { add(0, 0, ++pass == 1 ? "dragon" : "castle", ""); }),
                 std::logic_error);
}

} // namespace
