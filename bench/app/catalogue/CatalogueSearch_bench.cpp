// What the mods page's search costs on a catalogue of 10 000 generated entries (the same ones every run): a
// keystroke's new text to the result list (CatalogueSearch::Find), the first letter (the broadest prefix) alone, a
// query with every filter and the name sort, and Build with the memory the built search holds. The baseline is
// SQLite's FTS5 over the same texts (unicode61 tokenizer without diacritics, prefix indexes), answering only the
// text match of each keystroke with the same two tiers (title, then description) and none of the filters or sorts:
// the engine the search could have stood on, measured in the same run.

#include "app/catalogue/CatalogueSearch.h"
#include "app/catalogue/SearchText.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Also sizes the title marks in Fts5Search::Find and the favourites of BM_SearchEveryFilterByName,
// so every position and generated id stays below it.
constexpr size_t EntryCount = 10'000;

// Words are drawn by index, so adding, removing or reordering one changes the generated texts and
// makes figures from earlier runs incomparable.
constexpr std::array EnglishWords{
    "dragon",     "castle",   "tower",  "sword",    "armor",    "magic",     "ocean",  "ship",   "boat",   "forest",
    "cave",       "stone",    "iron",   "gold",     "diamond",  "furniture", "chair",  "table",  "lamp",   "wizard",
    "spell",      "potion",   "zombie", "skeleton", "creature", "horse",     "car",    "train",  "rail",   "bridge",
    "village",    "farm",     "wheat",  "garden",   "flower",   "tree",      "winter", "snow",   "desert", "temple",
    "pyramid",    "island",   "sky",    "cloud",    "storm",    "fire",      "ice",    "shield", "bow",    "arrow",
    "decoration", "building", "house",  "roof",     "window",   "door",      "ride",   "tame",   "craft",  "build"};
// "Drache" shares the prefix "dra" with the English "dragon", which the queries below lean on; the
// umlauts and ß bring letters beyond ASCII into the texts.
constexpr std::array GermanWords{"Drache",   "Burg",  "Turm",   "Schwert", "Rüstung", "Magie",  "Ozean",  "Schiff",
                                 "Wald",     "Höhle", "Stein",  "Eisen",   "Möbel",   "Stuhl",  "Tisch",  "Lampe",
                                 "Zauberer", "Trank", "Pferd",  "Brücke",  "Dorf",    "Garten", "Blume",  "Baum",
                                 "Schnee",   "Wüste", "Insel",  "Himmel",  "Wolke",   "Feuer",  "Straße", "Haus",
                                 "Fenster",  "Tür",   "zähmen", "bauen"};
constexpr std::array RussianWords{"Дракон",  "Замок",  "Башня",     "Меч",    "Броня",   "Магия",     "Океан",
                                  "Корабль", "Лес",    "Пещера",    "Камень", "Железо",  "Мебель",    "Стул",
                                  "Стол",    "Лампа",  "Волшебник", "Зелье",  "Лошадь",  "Мост",      "Деревня",
                                  "Сад",     "Цветок", "Ёлка",      "Снег",   "Пустыня", "Остров",    "Небо",
                                  "Облако",  "Огонь",  "Дом",       "Окно",   "Дверь",   "приручить", "строить"};
// "creatures" has to stay in this list, since BM_SearchEveryFilterByName filters on it.
constexpr std::array Tags{"creatures", "furniture", "building", "magic", "vehicles", "ocean", "armor", "decoration"};

// A fixed linear congruential sequence, so every run and machine searches the same catalogue.
class Sequence {
public:
    // Returns a number from 0 to bound - 1; bound must not be zero. Each call advances the state,
    // so the order and number of calls decide everything drawn afterwards.
    std::uint32_t Next(std::uint32_t bound)
    {
        // The unsigned product wraps at 64 bits, which the sequence relies on. The shift keeps the
        // top 31 bits, because the low bits of such a sequence repeat after short cycles.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33) % bound;
    }

private:
    // Each new Sequence starts from this same value and so repeats the same numbers.
    std::uint64_t state = 2024;
};

// Joins `count` drawn words, repeats allowed. A count of zero gives an empty text and draws
// nothing.
template <size_t N>
std::string Words(Sequence& sequence, const std::array<const char*, N>& words, std::uint32_t count)
{
    std::string text;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A full stop comes before words 7, 14, 21 and so on, counted from zero. A title of two or
        // three words therefore has none, while a description of 20 to 39 words reads as several
        // sentences.
        if (i > 0)
            text += i % 7 == 0 ? ". " : " ";
        text += words[sequence.Next(N)];
    }
    return text;
}

// One Sequence runs through all entries, so a draw added or removed for one entry changes the rest
// of that entry and all that follow.
std::vector<CatalogueEntry> GeneratedCatalogue()
{
    Sequence sequence;
    std::vector<CatalogueEntry> entries;
    entries.reserve(EntryCount);
    for (size_t i = 0; i < EntryCount; ++i) {
        CatalogueEntryParts entry;
        entry.id = "addon-" + std::to_string(i);
        // Braces evaluate their items from left to right, so the title is drawn before the
        // description on every compiler. As arguments of a plain function call the two could be
        // drawn in either order, and the catalogue would differ between builds.
        entry.texts["en"] = {Words(sequence, EnglishWords, 2 + sequence.Next(2)),
                             Words(sequence, EnglishWords, 20 + sequence.Next(20)), ""};
        // Most add-ons are translated into some of the languages, title first.
        if (sequence.Next(2) == 0)
            entry.texts["de"] = {Words(sequence, GermanWords, 2 + sequence.Next(2)),
                                 Words(sequence, GermanWords, 20 + sequence.Next(20)), ""};
        // About a third of the entries get Russian texts, independently of the German ones, so an
        // entry has one, two or three locales.
        if (sequence.Next(3) == 0)
            entry.texts["ru"] = {Words(sequence, RussianWords, 2 + sequence.Next(2)),
                                 Words(sequence, RussianWords, 20 + sequence.Next(20)), ""};
        // The two tags are drawn separately and may be the same one.
        entry.tags = {Tags[sequence.Next(Tags.size())], Tags[sequence.Next(Tags.size())]};
        // Gives one version from 1.16.0 to 1.21.0, so the 1.20.0 asked for by the filter benchmark
        // is held by about a sixth of the entries.
        entry.gameVersions = {"1." + std::to_string(16 + sequence.Next(6)) + ".0"};
        entry.updated = std::chrono::sys_seconds{std::chrono::seconds{1'600'000'000 + sequence.Next(100'000'000)}};
        // About a quarter of the entries keep the default download count, as entries without a
        // known figure.
        if (sequence.Next(4) != 0)
            entry.downloads = sequence.Next(1'000'000);
        entries.emplace_back(entry);
    }
    return entries;
}

// Generated on the first call and kept until the process ends. Both engines are built from this
// one list, so a position means the same entry in either.
const std::vector<CatalogueEntry>& Catalogue()
{
    static const std::vector<CatalogueEntry> entries = GeneratedCatalogue();
    return entries;
}

// Built once, on the first call. The benchmarks call it before their timed loop, so the cost of
// building stays out of the query figures.
const CatalogueSearch& Search()
{
    static const CatalogueSearch search = CatalogueSearch::Build(Catalogue());
    return search;
}

// Every text a user typing "drache flü" (a German dragon that flies, a word the catalogue lacks) sees in turn,
// then "dragon wi" on a page in English.
const std::vector<std::pair<std::string, std::string>>& Keystrokes()
{
    // Made once, so the timed loops only walk over finished strings and do not pay for cutting the
    // prefixes.
    static const std::vector<std::pair<std::string, std::string>> keystrokes = [] {
        std::vector<std::pair<std::string, std::string>> all;
        for (auto [typed, locale] :
             {std::pair{std::string("drache flü"), "de"}, std::pair{std::string("dragon wi"), "en"}}) {
            for (size_t length = 1; length <= typed.size(); ++length) {
                // The ü takes two bytes, 0xC3 0xBC. The prefix ending on the first is skipped and
                // the one ending on the second is kept, so the letter is never cut in half. The
                // eleven bytes of "drache flü" give ten texts, and "dragon wi" adds nine.
                if ((static_cast<unsigned char>(typed[length - 1]) & 0xC0) != 0x80 &&
                    static_cast<unsigned char>(typed[length - 1]) >= 0x80)
                    continue; // inside a code point
                all.emplace_back(typed.substr(0, length), locale);
            }
        }
        return all;
    }();
    return keystrokes;
}

// One iteration types all 19 texts, so the reported time is for the whole round; the items per
// second give the rate for single keystrokes.
void BM_SearchKeystroke(benchmark::State& state)
{
    const CatalogueSearch& search = Search();
    size_t found = 0;
    for (auto _ : state) {
        for (const auto& [text, locale] : Keystrokes()) {
            SearchResult result = search.Find({.text = text, .locale = locale});
            found += result.positions.size();
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Keystrokes().size()));
    // kAvgIterations divides by the iterations once more. If 10 rounds find 19,000 results, 19,000
    // / 19 keystrokes / 10 rounds reports 100. The FTS5 benchmark computes the same counter, so
    // the two show whether the engines find similar amounts.
    state.counters["results_per_keystroke"] = benchmark::Counter(
        static_cast<double>(found) / static_cast<double>(Keystrokes().size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

// "d" begins words in both the German and the English list, such as "Drache" and "dragon", so the
// result list is long.
void BM_SearchFirstLetter(benchmark::State& state)
{
    const CatalogueSearch& search = Search();
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find({.text = "d", .locale = "de"}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchFirstLetter)->Unit(benchmark::kMicrosecond);

// The filter values must occur in the generated catalogue. If they did not, the query would find
// nothing and the figure would no longer stand for a filtered and sorted search.
void BM_SearchEveryFilterByName(benchmark::State& state)
{
    const CatalogueSearch& search = Search();
    SearchIdSet favourites;
    // Every seventh entry, 0 to 9996, makes 1429 favourites. The ids must be spelled as
    // GeneratedCatalogue spells them.
    for (size_t i = 0; i < EntryCount; i += 7)
        favourites.insert("addon-" + std::to_string(i));
    // The query holds only a pointer to the favourites, so the set has to outlive the loop.
    SearchQuery query{.text = "dra",
                      .locale = "de",
                      .category = "creatures",
                      .favourites = &favourites,
                      .gameVersion = GameVersion::Parse("1.20.0"),
                      .sort = SearchSort::Name};
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find(query));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchEveryFilterByName)->Unit(benchmark::kMicrosecond);

// Each iteration also destroys the search it built, so the time covers building and freeing.
void BM_SearchBuild(benchmark::State& state)
{
    const std::vector<CatalogueEntry>& entries = Catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(CatalogueSearch::Build(entries));
    state.SetItemsProcessed(state.iterations());
    // The memory is measured after the loop, where it costs no benchmark time. Only the difference
    // counts, which leaves out the catalogue and anything else already allocated.
    size_t before = mallinfo2().uordblks;
    // Must still be alive at the second reading, or its memory would be gone from the difference.
    // Holding it by pointer puts the object itself on the heap and into the count as well.
    auto held = std::make_unique<CatalogueSearch>(CatalogueSearch::Build(entries));
    state.counters["held_mib"] = static_cast<double>(mallinfo2().uordblks - before) / (1 << 20);
}
BENCHMARK(BM_SearchBuild)->Unit(benchmark::kMillisecond);

// The FTS5 baseline: one row per entry and locale, in an in-memory database.
class Fts5Search {
public:
    // Fills the table from the shared catalogue and leaves one prepared query for Find, so a
    // keystroke does not pay for parsing SQL.
    Fts5Search()
    {
        sqlite3_open(":memory:", &db);
        // The locale and position columns are stored but not searchable, so a typed word cannot
        // match them. The prefix option keeps separate indexes for prefixes of one, two and three
        // characters, which serve the first keystrokes without scanning a range of whole words.
        sqlite3_exec(db,
                     "CREATE VIRTUAL TABLE texts USING fts5(title, description, locale UNINDEXED, position UNINDEXED,"
                     " tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3')",
                     nullptr, nullptr, nullptr);
        // One transaction around all rows; otherwise every insert would be a transaction of its
        // own and the build figure would mostly show that.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO texts VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
        const std::vector<CatalogueEntry>& entries = Catalogue();
        for (size_t position = 0; position < entries.size(); ++position) {
            for (const CatalogueEntry::LocaleTexts& texts : entries[position].Locales()) {
                // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the bytes must
                // stay in place until the step below has run. The length is passed because the
                // text need not end in a zero byte.
                for (auto [column, text] :
                     {std::pair{1, texts.title}, std::pair{2, texts.description}, std::pair{3, texts.locale}})
                    sqlite3_bind_text(insert, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                sqlite3_bind_int64(insert, 4, static_cast<sqlite3_int64>(position));
                sqlite3_step(insert);
                // A statement must be reset before it can be bound again. The old bindings survive
                // the reset, but all four are replaced for the next row.
                sqlite3_reset(insert);
            }
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // DISTINCT is needed because an entry has a row for each locale: one matching in both
        // English and German would otherwise be listed twice.
        sqlite3_prepare_v2(
            db, "SELECT DISTINCT position FROM texts WHERE texts MATCH ?1 AND locale IN ('en', ?2) ORDER BY position",
            -1, &select, nullptr);
    }
    ~Fts5Search()
    {
        // The statement goes first, since sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    // A copy would finalize and close the same handles a second time.
    Fts5Search(const Fts5Search&) = delete;
    Fts5Search& operator=(const Fts5Search&) = delete;

    // Title matches, then description matches, as positions; every typed word quoted as a prefix phrase.
    std::vector<int> Find(const std::string& text, const std::string& locale)
    {
        std::string folded = SearchText::Fold(text);
        std::string words;
        // "drache fl" becomes "drache"* "fl"*, which FTS5 reads as both prefixes being required.
        // The quotes keep a typed word such as "or" from being taken for an operator.
        for (std::string_view word : SearchText::Words(folded))
            words += (words.empty() ? "\"" : " \"") + std::string(word) + "\"*";
        std::vector<int> positions;
        if (words.empty())
            return positions;
        // Marks the entries found by title, so the second pass, which searches title and
        // description together and finds them again, can leave them out. If titles give 3 and 8
        // and the second pass gives 3, 5 and 8, the result is 3, 8, 5.
        std::vector<char> inTitle(EntryCount, 0);
        for (const std::string& match : {"title : (" + words + ")", words}) {
            sqlite3_bind_text(select, 1, match.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(select, 2, locale.c_str(), -1, SQLITE_TRANSIENT);
            // Settled before any row is read, so it stays true while the first pass fills
            // `positions`. The second query starts with a quote and never counts as the title
            // pass.
            bool titles = positions.empty() && match.starts_with("title");
            while (sqlite3_step(select) == SQLITE_ROW) {
                int position = sqlite3_column_int(select, 0);
                if (titles)
                    inTitle[static_cast<size_t>(position)] = 1;
                if (titles || !inTitle[static_cast<size_t>(position)])
                    positions.push_back(position);
            }
            // Without the reset, the bindings of the next pass or the next call would be refused.
            sqlite3_reset(select);
        }
        return positions;
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
};

// Plays the same keystrokes as BM_SearchKeystroke and counts them alike; the database is filled
// before the timing starts.
void BM_Fts5Keystroke(benchmark::State& state)
{
    Fts5Search fts;
    size_t found = 0;
    for (auto _ : state) {
        for (const auto& [text, locale] : Keystrokes())
            found += fts.Find(text, locale).size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Keystrokes().size()));
    state.counters["results_per_keystroke"] = benchmark::Counter(
        static_cast<double>(found) / static_cast<double>(Keystrokes().size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Fts5Keystroke)->Unit(benchmark::kMicrosecond);

void BM_Fts5FirstLetter(benchmark::State& state)
{
    Fts5Search fts;
    for (auto _ : state)
        benchmark::DoNotOptimize(fts.Find("d", "de"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Fts5FirstLetter)->Unit(benchmark::kMicrosecond);

void BM_Fts5Build(benchmark::State& state)
{
    // Generates the entries ahead of the loop; otherwise the first constructor call would do it
    // and count it as build time.
    Catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<Fts5Search>());
    state.SetItemsProcessed(state.iterations());
    // SQLite's own count of its allocated memory, taken before and after a database is made that
    // is still open at the second reading.
    sqlite3_int64 before = sqlite3_memory_used();
    Fts5Search held;
    state.counters["held_mib"] = static_cast<double>(sqlite3_memory_used() - before) / (1 << 20);
}
BENCHMARK(BM_Fts5Build)->Unit(benchmark::kMillisecond);

} // namespace
