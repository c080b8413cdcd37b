/*
 * Turns entries into lists of positions sorted ahead of time, so a query only marks positions and
 * reads the marked ones off in the wanted order, with no sorting of its own. Build settles the
 * locale slots and the list of game versions first, because the name orders are laid out by slot
 * and each entry's lowest version is kept as an index into that list. Find takes a state per
 * position from MatchText, zeroes those the filters reject and walks the order the chosen sort
 * names.
 */
#include "app/catalogue/CatalogueSearch.h"

#include "app/catalogue/SearchText.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <ranges>
#include <set>
#include <stdexcept>

namespace {

constexpr std::uint32_t MaxEntries = 1u << 24;
// Locales past these are not searched (the index holds five).
constexpr std::uint32_t MaxLocaleSlots = SearchPostings::MaxSlots;
constexpr std::uint8_t InTitle = 1;
// A title hit sets both bits, so a state is 3 for a title match, 2 for one that needs the
// description and 0 for none; 1 alone does not occur.
constexpr std::uint8_t Anywhere = 2;

std::uint32_t Offset(size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("CatalogueSearch holds at most 4 GiB of ids, and of titles in one locale");
    return static_cast<std::uint32_t>(size);
}

} // namespace

CatalogueSearch CatalogueSearch::Build(std::span<const CatalogueEntry> entries)
{
    return Build(entries, std::span<const CatalogueEntry>());
}

CatalogueSearch CatalogueSearch::Build(std::span<const CatalogueEntry> builtIn, const CatalogueIndex& index)
{
    return Build(builtIn, std::span<const CatalogueEntry>(index.addons));
}

CatalogueSearch CatalogueSearch::Build(std::span<const CatalogueEntry> first, std::span<const CatalogueEntry> then)
{
    const size_t count = first.size() + then.size();
    if (count >= MaxEntries)
        throw std::length_error("CatalogueSearch holds at most 2^24 entries");
    // Read where they are: a copy of 10 000 online entries would hold as much again as the index itself.
    auto entryAt = [&](size_t position) -> const CatalogueEntry& {
        return position < first.size() ? first[position] : then[position - first.size()];
    };
    CatalogueSearch search;
    // Put in first so that it takes slot 0, which SlotOf returns for a locale it does not find.
    search.localeSlots.emplace(CatalogueEntry::FallbackLocale, 0);

    // Every array is sized once, and what only the build needs is gone before the next part is made: the build runs
    // beside the parsed entries, so what it holds on the way adds to the app's peak.
    search.words = SearchPostings::Build([&](const SearchPostings::AddTexts& add) {
        for (size_t position = 0; position < count; ++position) {
            for (const CatalogueEntry::LocaleTexts& texts : entryAt(position).Locales()) {
                auto [slot, added] = search.localeSlots.try_emplace(
                    std::string(texts.locale), static_cast<std::uint32_t>(search.localeSlots.size()));
                // Taking the refused locale out again keeps the slots an unbroken run from 0, and
                // byName relies on that: it is sized by localeSlots.size() and indexed by slot.
                if (slot->second >= MaxLocaleSlots) {
                    search.localeSlots.erase(slot);
                    continue;
                }
                add(static_cast<std::uint32_t>(position), slot->second, texts.title, texts.description);
            }
        }
    });

    size_t idBytes = 0;
    std::map<std::string_view, size_t> tagged;
    std::set<GameVersion> versions;
    for (size_t position = 0; position < count; ++position) {
        const CatalogueEntry& entry = entryAt(position);
        idBytes += entry.Id().size();
        for (std::string_view tag : entry.Tags())
            ++tagged[tag];
        search.hasDownloads = search.hasDownloads || entry.Downloads().has_value();
        // "1.21" and "1.21.0" are one version; the first spelling met stays.
        for (std::string_view text : entry.GameVersions())
            if (auto version = GameVersion::Parse(text))
                versions.insert(*version);
    }
    search.gameVersions.assign(versions.begin(), versions.end());
    search.ids.reserve(idBytes);
    search.idStart.reserve(count + 1);
    std::map<std::string_view, std::vector<std::uint32_t>> byTag;
    for (const auto& [tag, entries] : tagged)
        byTag[tag].reserve(entries);
    search.lowestVersion.reserve(count);
    for (size_t position = 0; position < count; ++position) {
        const CatalogueEntry& entry = entryAt(position);
        search.ids += entry.Id();
        // Each push is the end of this id and the start of the next, after the 0 that idStart
        // begins with: ids "ab" and "cde" give 0, 2, 5, and IdAt(1) takes 3 characters from 2.
        search.idStart.push_back(Offset(search.ids.size()));
        for (std::string_view tag : entry.Tags()) {
            std::vector<std::uint32_t>& order = byTag.find(tag)->second;
            // Positions come in ascending order, so a tag the entry repeats finds its own position
            // at the back and is not added twice.
            if (order.empty() || order.back() != position)
                order.push_back(static_cast<std::uint32_t>(position));
        }
        std::optional<GameVersion> lowest;
        for (std::string_view text : entry.GameVersions()) {
            auto version = GameVersion::Parse(text);
            if (version && (!lowest || *version < *lowest))
                lowest = version;
        }
        // The first loop put this same version into gameVersions, so lower_bound lands on it
        // exactly. With 1.20 and 1.21 known, an entry listing 1.21 and 1.20 gets 0 and one listing
        // 1.21 alone gets 1.
        search.lowestVersion.push_back(
            lowest ? static_cast<std::uint32_t>(
                         std::lower_bound(search.gameVersions.begin(), search.gameVersions.end(), *lowest) -
                         search.gameVersions.begin())
                   : NoVersion);
    }

    for (auto& [tag, order] : byTag) {
        search.byTag.emplace(tag, Order(order, count));
        std::vector<std::uint32_t>().swap(order);
    }

    // Every order ends on the position, so equal keys keep the catalogue's order and results never shuffle.
    std::vector<std::uint32_t> order(count);
    auto sorted = [&](auto less) {
        // Refilled for every sort: the stable sort leaves ties as it finds them, and after an
        // earlier sort they would stand in that sort's order.
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), less);
        return Order(order, count);
    };
    search.byId = sorted([&](std::uint32_t a, std::uint32_t b) { return search.IdAt(a) < search.IdAt(b); });
    search.newest =
        sorted([&](std::uint32_t a, std::uint32_t b) { return entryAt(a).Updated() > entryAt(b).Updated(); });
    search.mostDownloaded = sorted([&](std::uint32_t a, std::uint32_t b) {
        // An absent count sorts below every count, zero included.
        std::optional<std::uint64_t> x = entryAt(a).Downloads();
        std::optional<std::uint64_t> y = entryAt(b).Downloads();
        // No count gives 0 + 0 = 0, a count of 0 gives 1 and a count of 5 gives 6.
        return x.value_or(0) + x.has_value() > y.value_or(0) + y.has_value();
    });
    search.byName.resize(search.localeSlots.size());
    // The folded titles of one locale at a time, in one buffer that serves every locale.
    std::string keys;
    std::vector<std::uint32_t> keyStart;
    keyStart.reserve(count + 1);
    for (const auto& [locale, slot] : search.localeSlots) {
        keys.clear();
        keyStart.assign(1, 0);
        for (size_t position = 0; position < count; ++position) {
            SearchText::FoldOnto(keys, entryAt(position).TitleFor(locale));
            keyStart.push_back(Offset(keys.size()));
        }
        auto key = [&](std::uint32_t position) {
            return std::string_view(keys).substr(keyStart[position], keyStart[position + 1] - keyStart[position]);
        };
        search.byName[slot] = sorted([&](std::uint32_t a, std::uint32_t b) {
            // Titles that differ only in case or accents have equal keys; the titles as written
            // then decide, and the position after them.
            if (auto byKey = key(a) <=> key(b); byKey != 0)
                return byKey < 0;
            return entryAt(a).TitleFor(locale) < entryAt(b).TitleFor(locale);
        });
    }
    return search;
}

std::vector<std::string> CatalogueSearch::Tags() const
{
    std::vector<std::string> tags;
    tags.reserve(byTag.size());
    for (const auto& [tag, tagged] : byTag)
        tags.push_back(tag);
    return tags;
}

std::uint32_t CatalogueSearch::SlotOf(std::string_view locale) const
{
    auto found = localeSlots.find(locale);
    return found == localeSlots.end() ? 0 : found->second;
}

std::vector<std::uint8_t> CatalogueSearch::MatchText(const std::vector<std::string_view>& queryWords,
                                                     std::uint32_t localeSlot) const
{
    // Starts with both bits set and loses bits word by word, so a query with no words matches
    // every entry as a title match. With "red" in the title and "stone" only in the description, 3
    // & 3 & 2 leaves 2.
    std::vector<std::uint8_t> matched(Size(), InTitle | Anywhere);
    std::vector<std::uint8_t> hits(Size());
    for (std::string_view word : queryWords) {
        std::fill(hits.begin(), hits.end(), 0);
        words.ForEachStartingWith(word, localeSlot, [&](std::uint32_t position, bool inTitle) {
            hits[position] |= inTitle ? InTitle | Anywhere : Anywhere;
        });
        for (size_t position = 0; position < matched.size(); ++position)
            matched[position] &= hits[position];
    }
    return matched;
}

// `keep` must hold only 0 or 1: the AND with a 0-or-1 mask would turn state 2 into 0. So Find
// passes `chosen` here and not the states from MatchText.
void CatalogueSearch::KeepIds(const SearchIdSet& set, std::vector<std::uint8_t>& keep) const
{
    std::vector<std::uint8_t> inSet(Size(), 0);
    auto places = std::views::iota(size_t{0}, byId.Size());
    for (const std::string& id : set) {
        // When every id is smaller, the end of the iota view still reads as byId.Size(), which the
        // loop below tests before using it.
        size_t place = *std::ranges::partition_point(places, [&](size_t i) { return IdAt(byId[i]) < id; });
        for (; place < byId.Size() && IdAt(byId[place]) == id; ++place)
            inSet[byId[place]] = 1;
    }
    for (size_t position = 0; position < keep.size(); ++position)
        keep[position] &= inSet[position];
}

SearchResult CatalogueSearch::Find(const SearchQuery& query) const
{
    SearchResult result;
    if (Size() == 0)
        return result;

    std::string folded = SearchText::Fold(query.text);
    std::vector<std::string_view> queryWords = SearchText::Words(folded);
    std::uint32_t slot = SlotOf(query.locale);
    std::vector<std::uint8_t> keep = MatchText(queryWords, slot);

    if (!query.category.empty()) {
        std::vector<std::uint8_t> tagged(Size(), 0);
        if (auto found = byTag.find(query.category); found != byTag.end()) {
            for (size_t i = 0; i < found->second.Size(); ++i)
                tagged[found->second[i]] = 1;
        }
        for (size_t position = 0; position < keep.size(); ++position)
            keep[position] = tagged[position] ? keep[position] : 0;
    }
    // Both sets narrow the same mask, so with favourites and mine given an entry must be in both,
    // and an empty set leaves nothing.
    std::vector<std::uint8_t> chosen(Size(), 1);
    if (query.favourites)
        KeepIds(*query.favourites, chosen);
    if (query.mine)
        KeepIds(*query.mine, chosen);
    // Versions at or below the chosen one are the first `runnable` of gameVersions.
    std::uint32_t runnable = NoVersion;
    // With 1.19, 1.20 and 1.21 listed, choosing 1.20 gives 2, so the places 0 and 1 pass; 1.20.5
    // gives 2 as well. NoVersion is the largest value and so never below it.
    if (query.gameVersion)
        runnable = static_cast<std::uint32_t>(
            std::upper_bound(gameVersions.begin(), gameVersions.end(), *query.gameVersion) - gameVersions.begin());
    for (size_t position = 0; position < keep.size(); ++position) {
        // The test for no chosen version cannot be dropped: `runnable` is then NoVersion, and
        // entries without a version would fail NoVersion < NoVersion.
        bool runs = !query.gameVersion || lowestVersion[position] < runnable;
        if (!chosen[position] || !runs)
            keep[position] = 0;
    }

    auto take = [&](const Order* order, auto wanted) {
        for (size_t i = 0; i < keep.size(); ++i) {
            std::uint32_t position = order ? (*order)[i] : static_cast<std::uint32_t>(i);
            if (wanted(keep[position]))
                result.positions.push_back(static_cast<int>(position));
        }
    };
    auto matches = [](std::uint8_t state) { return (state & Anywhere) != 0; };
    switch (query.sort) {
    case SearchSort::Relevance:
        take(nullptr, [](std::uint8_t state) { return (state & InTitle) != 0; });
        // Equality, not a bit test: state 3 also has the Anywhere bit, and those entries were
        // already taken above.
        take(nullptr, [](std::uint8_t state) { return state == Anywhere; });
        break;
    case SearchSort::Newest: take(&newest, matches); break;
    case SearchSort::Name: take(&byName[slot], matches); break;
    case SearchSort::MostDownloaded: take(&mostDownloaded, matches); break;
    }
    result.outcome = result.positions.empty() ? SearchResult::Outcome::NothingMatches : SearchResult::Outcome::Found;
    return result;
}
