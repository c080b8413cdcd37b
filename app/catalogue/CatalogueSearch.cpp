#include "app/catalogue/CatalogueSearch.h"

#include "app/catalogue/SearchText.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr std::uint32_t MaxEntries = 1u << 24;
// Slots fit in seven bits of a posting; locales past them are not searched (the index holds five).
constexpr std::uint32_t MaxLocaleSlots = 128;
constexpr std::uint8_t InTitle = 1;
constexpr std::uint8_t Anywhere = 2;

std::uint32_t Posting(size_t position, std::uint32_t slot, bool description)
{
    return static_cast<std::uint32_t>(position) << 8 | slot << 1 | (description ? 1u : 0u);
}

std::vector<std::uint32_t> Positions(size_t count)
{
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

std::optional<GameVersion> LowestVersion(auto versions)
{
    std::optional<GameVersion> lowest;
    for (std::string_view text : versions) {
        auto version = GameVersion::Parse(text);
        if (version && (!lowest || *version < *lowest))
            lowest = version;
    }
    return lowest;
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
    search.localeSlots.emplace(CatalogueEntry::FallbackLocale, 0);

    std::unordered_map<std::string, std::vector<std::uint32_t>> postingsByWord;
    auto add = [&](std::string_view text, size_t position, std::uint32_t slot, bool description) {
        std::string folded = SearchText::Fold(text);
        std::uint32_t posting = Posting(position, slot, description);
        for (std::string_view word : SearchText::Words(folded)) {
            std::vector<std::uint32_t>& list = postingsByWord[std::string(word)];
            // Texts are added one after another, so a word repeated in one text meets its own posting last.
            if (list.empty() || list.back() != posting)
                list.push_back(posting);
        }
    };
    for (size_t position = 0; position < count; ++position) {
        const CatalogueEntry& entry = entryAt(position);
        for (const CatalogueEntry::LocaleTexts& texts : entry.Locales()) {
            auto [slot, added] = search.localeSlots.try_emplace(std::string(texts.locale),
                                                                static_cast<std::uint32_t>(search.localeSlots.size()));
            if (slot->second >= MaxLocaleSlots) {
                search.localeSlots.erase(slot);
                continue;
            }
            add(texts.title, position, slot->second, false);
            add(texts.description, position, slot->second, true);
        }
        search.ids.push_back(std::string(entry.Id()));
        for (std::string_view tag : entry.Tags()) {
            Order& tagged = search.byTag[std::string(tag)];
            if (tagged.empty() || tagged.back() != position)
                tagged.push_back(static_cast<std::uint32_t>(position));
        }
        search.lowestVersion.push_back(LowestVersion(entry.GameVersions()));
        search.hasDownloads = search.hasDownloads || entry.Downloads().has_value();
        for (std::string_view text : entry.GameVersions())
            if (auto version = GameVersion::Parse(text))
                search.gameVersions.push_back(*version);
    }
    std::sort(search.gameVersions.begin(), search.gameVersions.end());
    // "1.21" and "1.21.0" are one version; the first spelling met stays.
    search.gameVersions.erase(std::unique(search.gameVersions.begin(), search.gameVersions.end()),
                              search.gameVersions.end());

    search.words.reserve(postingsByWord.size());
    for (const auto& [word, list] : postingsByWord)
        search.words.push_back(word);
    std::sort(search.words.begin(), search.words.end());
    search.postingStart.reserve(search.words.size() + 1);
    // Sized once and each word's list freed as it is taken: grown by doubling beside the lists, the array would
    // hold up to three times its size at the end of the build.
    size_t total = 0;
    for (const auto& [word, list] : postingsByWord)
        total += list.size();
    search.postings.reserve(total);
    for (const std::string& word : search.words) {
        search.postingStart.push_back(static_cast<std::uint32_t>(search.postings.size()));
        std::vector<std::uint32_t>& list = postingsByWord[word];
        search.postings.insert(search.postings.end(), list.begin(), list.end());
        std::vector<std::uint32_t>().swap(list);
    }
    search.postingStart.push_back(static_cast<std::uint32_t>(search.postings.size()));

    // Every order ends on the position, so equal keys keep the catalogue's order and results never shuffle.
    search.byId = Positions(count);
    std::stable_sort(search.byId.begin(), search.byId.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return search.ids[a] < search.ids[b]; });
    search.newest = Positions(count);
    std::stable_sort(search.newest.begin(), search.newest.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return entryAt(a).Updated() > entryAt(b).Updated(); });
    search.mostDownloaded = Positions(count);
    std::stable_sort(search.mostDownloaded.begin(), search.mostDownloaded.end(), [&](std::uint32_t a, std::uint32_t b) {
        // An absent count sorts below every count, zero included.
        const CatalogueEntry& x = entryAt(a);
        const CatalogueEntry& y = entryAt(b);
        return x.Downloads().value_or(0) + x.Downloads().has_value() >
               y.Downloads().value_or(0) + y.Downloads().has_value();
    });
    search.byName.resize(search.localeSlots.size());
    for (const auto& [locale, slot] : search.localeSlots) {
        std::vector<std::string_view> titles;
        std::vector<std::string> keys;
        titles.reserve(count);
        keys.reserve(count);
        for (size_t position = 0; position < count; ++position) {
            titles.push_back(entryAt(position).TitleFor(locale));
            keys.push_back(SearchText::Fold(titles.back()));
        }
        Order& order = search.byName[slot];
        order = Positions(count);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::tie(keys[a], titles[a]) < std::tie(keys[b], titles[b]);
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
    std::vector<std::uint8_t> matched(ids.size(), InTitle | Anywhere);
    std::vector<std::uint8_t> hits(ids.size());
    for (std::string_view word : queryWords) {
        std::fill(hits.begin(), hits.end(), 0);
        auto first = std::lower_bound(words.begin(), words.end(), word);
        for (auto it = first; it != words.end() && it->starts_with(word); ++it) {
            size_t w = static_cast<size_t>(it - words.begin());
            for (std::uint32_t i = postingStart[w]; i < postingStart[w + 1]; ++i) {
                std::uint32_t posting = postings[i];
                std::uint32_t slot = posting >> 1 & 0x7F;
                if (slot != 0 && slot != localeSlot)
                    continue;
                hits[posting >> 8] |= (posting & 1) ? Anywhere : InTitle | Anywhere;
            }
        }
        for (size_t position = 0; position < matched.size(); ++position)
            matched[position] &= hits[position];
    }
    return matched;
}

void CatalogueSearch::KeepIds(const SearchIdSet& set, std::vector<std::uint8_t>& keep) const
{
    std::vector<std::uint8_t> inSet(ids.size(), 0);
    for (const std::string& id : set) {
        auto it =
            std::lower_bound(byId.begin(), byId.end(), id,
                             [&](std::uint32_t position, const std::string& wanted) { return ids[position] < wanted; });
        for (; it != byId.end() && ids[*it] == id; ++it)
            inSet[*it] = 1;
    }
    for (size_t position = 0; position < keep.size(); ++position)
        keep[position] &= inSet[position];
}

SearchResult CatalogueSearch::Find(const SearchQuery& query) const
{
    SearchResult result;
    if (ids.empty())
        return result;

    std::string folded = SearchText::Fold(query.text);
    std::vector<std::string_view> queryWords = SearchText::Words(folded);
    std::uint32_t slot = SlotOf(query.locale);
    std::vector<std::uint8_t> keep = MatchText(queryWords, slot);

    if (!query.category.empty()) {
        std::vector<std::uint8_t> tagged(ids.size(), 0);
        if (auto found = byTag.find(query.category); found != byTag.end()) {
            for (std::uint32_t position : found->second)
                tagged[position] = 1;
        }
        for (size_t position = 0; position < keep.size(); ++position)
            keep[position] = tagged[position] ? keep[position] : 0;
    }
    std::vector<std::uint8_t> chosen(ids.size(), 1);
    if (query.favourites)
        KeepIds(*query.favourites, chosen);
    if (query.mine)
        KeepIds(*query.mine, chosen);
    for (size_t position = 0; position < keep.size(); ++position) {
        bool runs = !query.gameVersion || (lowestVersion[position] && *lowestVersion[position] <= *query.gameVersion);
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
        take(nullptr, [](std::uint8_t state) { return state == Anywhere; });
        break;
    case SearchSort::Newest: take(&newest, matches); break;
    case SearchSort::Name: take(&byName[slot], matches); break;
    case SearchSort::MostDownloaded: take(&mostDownloaded, matches); break;
    }
    result.outcome = result.positions.empty() ? SearchResult::Outcome::NothingMatches : SearchResult::Outcome::Found;
    return result;
}
