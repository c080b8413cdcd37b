/*
 * Builds a search over five fixed add-ons and compares the positions and outcome that Find returns
 * with hand-written lists. A table of fixtures is turned into catalogue entries, Build makes a
 * search from them, and most tests query one instance that they share. Positions are places in the
 * entry order, so moving a fixture or adding one in the middle shifts the expected numbers. Tests
 * that need other data, such as no entries, no download counts or two sources, build their own
 * search.
 */
#include "app/catalogue/CatalogueSearch.h"

#include "app/catalogue/CatalogueTime.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Outcome = SearchResult::Outcome;

// Plain, editable form of an entry: a test can copy the list and change a field, as the one
// without download counts does, before Entry converts it.
struct Fixture {
    std::string id;
    std::map<std::string, CatalogueTexts, std::less<>> texts;
    std::vector<std::string> tags;
    std::vector<std::string> gameVersions;
    const char* updated;
    // Empty means that no count is known, which differs from 0: sorting by downloads puts "ships"
    // with 0 ahead of "pokemon" with none.
    std::optional<std::uint64_t> downloads;
};

CatalogueEntry Entry(const Fixture& fixture)
{
    CatalogueEntryParts entry;
    entry.id = fixture.id;
    entry.texts = fixture.texts;
    entry.tags = fixture.tags;
    entry.gameVersions = fixture.gameVersions;
    // The parse result is dereferenced without a check, so a fixture's time has to be one that
    // ParseCatalogueTime accepts.
    entry.updated = *ParseCatalogueTime(fixture.updated);
    entry.downloads = fixture.downloads;
    return CatalogueEntry(entry);
}

// Positions 0 to 4, as the list shows them.
std::vector<Fixture> Fixtures()
{
    // The rows overlap on purpose: "pokemon" and "ships" share a date to show how ties are
    // ordered, "tree" has no game version, and "dragon" starts a title word in row 0 but only a
    // description word in row 2.
    return {
        {"dragons",
         {{"en", {"Dragons", "Tame and ride three kinds of dragons.", ""}},
          {"de", {"Drachen", "Zähme und reite Drachen.", ""}},
          {"ru", {"Драконы", "Приручите драконов.", ""}}},
         {"creatures", "fantasy"},
         {"1.20.0"},
         "2024-05-01T12:00:00Z",
         500},
        {"pokemon",
         {{"en", {"Pokémon Pals", "Catch pocket creatures that guard your furniture.", ""}}},
         {"creatures"},
         {"1.21.0"},
         "2024-06-01T12:00:00Z",
         std::nullopt},
        {"furniture",
         {{"en", {"Furniture Plus", "Tables, chairs and a dragon statue.", ""}},
          {"de", {"Möbel Plus", "Tische und Stühle.", ""}}},
         {"furniture", "decoration"},
         {"1.20.0", "1.19.0"},
         "2023-01-01T00:00:00Z",
         1200},
        {"ships",
         {{"en", {"Ocean Ships", "Sail near the coast.", ""}}, {"es", {"Barcos del océano", "", ""}}},
         {"vehicles", "ocean"},
         {"1.21.50"},
         "2024-06-01T12:00:00Z",
         0},
        {"tree",
         {{"en", {"Winter Tree", "A tree with lights.", ""}},
          {"ru", {"Ёлка", "", ""}},
          {"es", {"Árbol de invierno", "", ""}}},
         {"decoration"},
         {},
         "2022-01-01T00:00:00Z",
         30},
    };
}

std::vector<CatalogueEntry> Catalogue(const std::vector<Fixture>& fixtures = Fixtures())
{
    std::vector<CatalogueEntry> entries;
    for (const Fixture& fixture : fixtures)
        entries.push_back(Entry(fixture));
    return entries;
}

// Built on the first call and kept until the program ends. The entries given to Build are a
// temporary that is gone after that statement, so later queries cannot lean on them.
const CatalogueSearch& Search()
{
    static const CatalogueSearch search = CatalogueSearch::Build(Catalogue());
    return search;
}

TEST(CatalogueSearch, MatchesWordStartsInTheUsersLanguageAndEnglish)
{
    struct Case {
        std::string text;
        std::string locale;
        std::vector<int> expected;
    };
    // Each typed word has to start a word of the same entry, whatever its case or accents: "tame
    // dra" finds 0, but "ride ships" finds nothing, since "ride" is in 0 and "ships" in 3. The
    // user's language is searched along with English, so "dragons" in "de" still finds 0, while
    // "drachen" in "en" does not.
    const Case cases[] = {
        {"dra", "en", {0, 2}},
        {"DRAGONS", "en", {0}},
        {"dragons", "de", {0}},
        {"drachen", "de", {0}},
        {"drachen", "en", {}},
        {"zahme", "de", {0}},
        {"mobel", "de", {2}},
        {"MÖBEL", "de", {2}},
        {"pokemon", "en", {1}},
        {"POKÉMON pa", "de", {1}},
        {"дракон", "ru", {0}},
        {"ДРАКОНОВ", "ru", {0}},
        {"елка", "ru", {4}},
        {"ёлка", "ru", {4}},
        {"oceano", "es", {3}},
        {"oceano", "pt-BR", {}},
        {"ocean", "pt-BR", {3}},
        {"tame dra", "en", {0}},
        {"ride ships", "en", {}},
        {"ragons", "en", {}},
        // Title matches first, though the description match comes first in the catalogue.
        {"furniture", "en", {2, 1}},
        {"dragon", "en", {0, 2}},
    };
    for (const Case& c : cases) {
        SearchResult result = Search().Find({.text = c.text, .locale = c.locale});
        EXPECT_EQ(result.positions, c.expected) << c.text << " in " << c.locale;
        EXPECT_EQ(result.outcome, c.expected.empty() ? Outcome::NothingMatches : Outcome::Found) << c.text;
    }
}

TEST(CatalogueSearch, TypedSyntaxIsOnlyWords)
{
    struct Case {
        std::string text;
        std::vector<int> expected;
    };
    // Text that holds no words does not filter, so all five positions come back in catalogue
    // order. Operators count as ordinary words: "dragons OR ships" also asks for "or" and finds
    // nothing, while "NEAR(sail coast)" finds 3 because its description reads "Sail near the
    // coast."
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4}},
        {"\"", {0, 1, 2, 3, 4}},
        {"*", {0, 1, 2, 3, 4}},
        {"\xFF\xFE", {0, 1, 2, 3, 4}},
        {"dra*", {0, 2}},
        {"\"dragons\"", {0}},
        {"-dragons", {0}},
        {"dragons NOT tame", {}},
        {"dragons OR ships", {}},
        {"NEAR(sail coast)", {3}},
        {"sail NEAR", {3}},
        {"title:dragons", {}},
        {"'; DROP TABLE entries; --", {}},
        {"^dra", {0, 2}},
        {std::string(10000, 'a') + " dra", {}},
    };
    // Only the first 40 bytes are printed, or the case of 10000 letters would swamp a failure
    // message.
    for (const Case& c : cases)
        EXPECT_EQ(Search().Find({.text = c.text}).positions, c.expected) << c.text.substr(0, 40);
}

TEST(CatalogueSearch, FiltersAndSortsCombine)
{
    // The queries below hold pointers to these two sets, so the sets must outlive the table. An id
    // that no entry has is passed over.
    const SearchIdSet favourites{"ships", "dragons", "gone-from-the-catalogue"};
    const SearchIdSet mine{"dragons", "furniture"};
    struct Case {
        const char* name;
        SearchQuery query;
        std::vector<int> expected;
    };
    // Filters narrow the result together, then the sort orders what is left. An entry passes a
    // version filter if one of its versions is not higher: 1.20 gives 0 and 2, and 1.21.50 adds 1
    // and 3. Equal dates keep catalogue order, hence 1 before 3 under Newest.
    const Case cases[] = {
        {"category", {.category = "creatures"}, {0, 1}},
        {"category and text", {.text = "dra", .category = "creatures"}, {0}},
        {"unknown category", {.category = "spaceships"}, {}},
        {"favourites", {.favourites = &favourites}, {0, 3}},
        {"favourites and mine", {.favourites = &favourites, .mine = &mine}, {0}},
        {"mine and text", {.text = "plus", .mine = &mine}, {2}},
        {"runs on 1.20", {.gameVersion = GameVersion::Parse("1.20")}, {0, 2}},
        {"runs on 1.19.0", {.gameVersion = GameVersion::Parse("1.19.0")}, {2}},
        {"runs on 1.21.50", {.gameVersion = GameVersion::Parse("1.21.50")}, {0, 1, 2, 3}},
        {"runs on 1.18", {.gameVersion = GameVersion::Parse("1.18")}, {}},
        {"newest", {.sort = SearchSort::Newest}, {1, 3, 0, 2, 4}},
        {"most downloaded, no count last", {.sort = SearchSort::MostDownloaded}, {2, 0, 4, 3, 1}},
        {"name", {.sort = SearchSort::Name}, {0, 2, 3, 1, 4}},
        {"name in Spanish, accents ignored", {.locale = "es", .sort = SearchSort::Name}, {4, 3, 0, 2, 1}},
        {"name in Russian, English where missing", {.locale = "ru", .sort = SearchSort::Name}, {2, 3, 1, 0, 4}},
        {"name in a locale no entry has", {.locale = "pt-BR", .sort = SearchSort::Name}, {0, 2, 3, 1, 4}},
        {"text, version and newest",
         {.text = "dra", .gameVersion = GameVersion::Parse("1.21"), .sort = SearchSort::Newest},
         {0, 2}},
        {"category and most downloaded", {.category = "decoration", .sort = SearchSort::MostDownloaded}, {2, 4}},
        {"text sorted by name", {.text = "furniture", .sort = SearchSort::Name}, {2, 1}},
        {"everything excluded", {.text = "dra", .category = "ocean", .sort = SearchSort::Newest}, {}},
    };
    for (const Case& c : cases) {
        SearchResult result = Search().Find(c.query);
        EXPECT_EQ(result.positions, c.expected) << c.name;
        EXPECT_EQ(result.outcome, c.expected.empty() ? Outcome::NothingMatches : Outcome::Found) << c.name;
    }
}

TEST(CatalogueSearch, AnEmptyCatalogueIsItsOwnAnswer)
{
    // The query has text, so this also shows that having no entries is reported ahead of
    // NothingMatches.
    SearchResult result = CatalogueSearch::Build(std::vector<CatalogueEntry>{}).Find({.text = "dra"});
    EXPECT_EQ(result.outcome, Outcome::CatalogueEmpty);
    EXPECT_TRUE(result.positions.empty());
}

TEST(CatalogueSearch, OffersTheChoicesItsEntriesCarry)
{
    EXPECT_EQ(Search().Tags(),
              (std::vector<std::string>{"creatures", "decoration", "fantasy", "furniture", "ocean", "vehicles"}));
    EXPECT_TRUE(Search().HasDownloads());
    std::vector<GameVersion> versions;
    // Ascending and without duplicates. Two fixtures carry "1.20.0", expected here as "1.20", so
    // both spellings must compare equal.
    for (const char* text : {"1.19.0", "1.20", "1.21.0", "1.21.50"})
        versions.push_back(*GameVersion::Parse(text));
    EXPECT_EQ(Search().GameVersions(), versions);

    std::vector<Fixture> uncounted = Fixtures();
    for (Fixture& fixture : uncounted)
        fixture.downloads.reset();
    EXPECT_FALSE(CatalogueSearch::Build(Catalogue(uncounted)).HasDownloads());
}

TEST(CatalogueSearch, BuiltInEntriesComeBeforeTheOnlineIndex)
{
    std::vector<CatalogueEntry> entries = Catalogue();
    CatalogueIndex index;
    index.addons.assign(entries.begin() + 2, entries.end());
    // Numbering runs on from the span into the index: "ships" is at place 1 in the index, after
    // two built-in entries, so its position is 2 + 1 = 3.
    CatalogueSearch search = CatalogueSearch::Build(std::span(entries).first(2), index);
    EXPECT_EQ(search.Size(), 5u);
    EXPECT_EQ(search.Find({.text = "ships"}).positions, (std::vector<int>{3}));
    EXPECT_EQ(search.Find({.text = "furniture"}).positions, (std::vector<int>{2, 1}));
}

TEST(CatalogueSearch, AnswersSeveralThreadsAtOnce)
{
    const CatalogueSearch& search = Search();
    // Sized before the threads start, and each thread writes only its own element, so the answers
    // need no lock.
    std::vector<std::vector<int>> answers(4);
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&, i] { answers[i] = search.Find({.text = "dra", .sort = SearchSort::Name}).positions; });
    // Destroying a jthread joins it. Without this the answers could be read while they are still
    // being written.
    threads.clear();
    for (const std::vector<int>& answer : answers)
        EXPECT_EQ(answer, (std::vector<int>{0, 2}));
}

} // namespace
