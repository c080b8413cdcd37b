/*
 * Builds the sorted term arrays and their coded postings in two passes over the same texts. The
 * first pass gives each distinct (word, slot) an id in order of meeting and counts the bytes its
 * codes need. The terms are then sorted, each gets a fixed range of `codes`, and the table is
 * renumbered to the sorted order. The second pass finds the terms again through that table and
 * fills the ranges. Both passes take an entry apart with the same TextTerms, so their counts agree
 * as long as the texts do.
 */
#include "app/catalogue/SearchPostings.h"

#include "app/catalogue/SearchText.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <ranges>
#include <stdexcept>
#include <utility>

namespace {

// Marks an empty place in the term table, and is also what Find returns for a term it lacks.
constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

// Bytes that `value` takes at seven bits a byte: 127 takes one, 128 takes two. It must agree with
// the loop that writes the codes in Build, since the ranges are sized by it.
size_t CodeSize(std::uint32_t value)
{
    size_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// A step of 5 positions with the word in the title only gives 5 << 2 | 1 = 21. The top two bits of
// `delta` are shifted out, so it has to stay below 2^30.
std::uint32_t Code(std::uint32_t delta, std::uint32_t fields) { return delta << SearchPostings::FieldBits | fields; }

// Narrows a size to the 32 bits the offset arrays hold, throwing rather than letting it wrap.
std::uint32_t Offset(size_t size)
{
    if (size > None)
        throw std::length_error("SearchPostings holds at most 4 GiB of words and of postings");
    return static_cast<std::uint32_t>(size);
}

// Term ids by (word, slot), with open addressing: a term costs two or so places of this table rather than a node.
// `termOf(id)` gives a term's (word, slot), so the ids may be renumbered (Renumber) while the words move elsewhere.
class TermTable {
public:
    // Returns the term's id or None. The search ends at the first empty place, and there is one
    // because Insert keeps at least half the table empty.
    template <class TermOf>
    std::uint32_t Find(std::string_view word, std::uint32_t slot, const TermOf& termOf) const
    {
        if (ids.empty())
            return None;
        // The mask stands in for a modulo, which works only because the size is a power of two:
        // 64, then doubled.
        for (size_t i = Hash(word, slot) & (ids.size() - 1);; i = (i + 1) & (ids.size() - 1)) {
            if (ids[i] == None || termOf(ids[i]) == std::pair{word, slot})
                return ids[i];
        }
    }

    // `id` is not in the table yet.
    template <class TermOf>
    void Insert(std::uint32_t id, const TermOf& termOf)
    {
        // With 64 places the 33rd term makes 2 * 33 = 66 > 64, so the table grows to 128 first.
        if (2 * (count + 1) > ids.size()) {
            std::vector<std::uint32_t> old(std::max<size_t>(64, 2 * ids.size()), None);
            // After the swap `ids` is the larger empty table and `old` holds the ids. Each is
            // placed anew, because its place depends on the table's size.
            old.swap(ids);
            for (std::uint32_t kept : old)
                if (kept != None)
                    Place(kept, termOf);
        }
        Place(id, termOf);
        ++count;
    }

    // A term's place comes from its word and slot and not from its id, so the ids can be replaced
    // where they stand.
    void Renumber(const std::vector<std::uint32_t>& newId)
    {
        for (std::uint32_t& id : ids)
            if (id != None)
                id = newId[id];
    }

private:
    static size_t Hash(std::string_view word, std::uint32_t slot)
    {
        return std::hash<std::string_view>()(word) ^ (slot * size_t{0x9E3779B97F4A7C15});
    }

    template <class TermOf>
    void Place(std::uint32_t id, const TermOf& termOf)
    {
        // The term must already be readable through `termOf`, so callers store its word and slot
        // before inserting its id.
        auto [word, slot] = termOf(id);
        size_t i = Hash(word, slot) & (ids.size() - 1);
        while (ids[i] != None)
            i = (i + 1) & (ids.size() - 1);
        ids[i] = id;
    }

    std::vector<std::uint32_t> ids;
    size_t count = 0;
};

// The terms of one entry's texts in one slot, each once with the fields that hold it. Its buffers serve every
// entry in turn.
class TextTerms {
public:
    // emit(id, fields) for each term of the texts, idOf(word) naming it.
    template <class IdOf, class Emit>
    void ForEach(std::string_view title, std::string_view description, const IdOf& idOf, const Emit& emit)
    {
        met.clear();
        for (auto [text, field] :
             {std::pair{title, SearchPostings::InTitle}, std::pair{description, SearchPostings::InDescription}}) {
            // `words` are views into `folded`, so the title's words are used up before the
            // description overwrites the buffer.
            folded.clear();
            SearchText::FoldOnto(folded, text);
            SearchText::Words(folded, words);
            for (std::string_view word : words) {
                std::uint32_t id = idOf(word);
                if (id >= fieldsOf.size())
                    fieldsOf.resize(id + 1, 0);
                // Only the first meeting adds to `met`, so a word in both title and description is
                // emitted once, with fields 1 | 2 = 3.
                if (fieldsOf[id] == 0)
                    met.push_back(id);
                fieldsOf[id] |= static_cast<std::uint8_t>(field);
            }
        }
        for (std::uint32_t id : met) {
            emit(id, std::uint32_t{fieldsOf[id]});
            // Clearing just the terms met leaves `fieldsOf` all zero for the next entry, at a cost
            // that follows the entry's words and not the whole vocabulary.
            fieldsOf[id] = 0;
        }
    }

private:
    std::string folded;
    std::vector<std::string_view> words;
    std::vector<std::uint32_t> met;
    // By term id: the fields of the texts at hand that hold it; 0 for the terms they do not hold.
    std::vector<std::uint8_t> fieldsOf;
};

} // namespace

SearchPostings SearchPostings::Build(const TextSource& texts)
{
    TermTable table;
    TextTerms textTerms;
    // The terms as the first pass meets them.
    std::string metWords;
    std::vector<std::uint32_t> metWordStart{0};
    std::vector<std::uint8_t> metSlots;
    // The view points into `metWords` and is good only until the next word is appended.
    auto metTerm = [&](std::uint32_t id) {
        return std::pair{std::string_view(metWords).substr(metWordStart[id], metWordStart[id + 1] - metWordStart[id]),
                         std::uint32_t{metSlots[id]}};
    };
    std::vector<std::uint32_t> lastPosition;
    std::vector<std::uint32_t> codeBytes;
    size_t positions = 0;
    texts([&](std::uint32_t position, std::uint32_t slot, std::string_view title, std::string_view description) {
        // A larger slot would run into MaskBit in the term's slot byte.
        if (slot >= MaxSlots)
            throw std::out_of_range("SearchPostings' slots end at MaxSlots");
        // The highest position plus one, so positions without texts count too and have room in the
        // masks.
        positions = std::max<size_t>(positions, size_t{position} + 1);
        auto idOf = [&](std::string_view word) {
            std::uint32_t id = table.Find(word, slot, metTerm);
            if (id == None) {
                id = Offset(metSlots.size());
                metWords += word;
                metWordStart.push_back(Offset(metWords.size()));
                metSlots.push_back(static_cast<std::uint8_t>(slot));
                lastPosition.push_back(0);
                codeBytes.push_back(0);
                // Comes after the pushes above, since Insert reads the new term back through
                // `metTerm`.
                table.Insert(id, metTerm);
            }
            return id;
        };
        textTerms.ForEach(title, description, idOf, [&](std::uint32_t id, std::uint32_t fields) {
            codeBytes[id] += static_cast<std::uint32_t>(CodeSize(Code(position - lastPosition[id], fields)));
            lastPosition[id] = position;
        });
    });

    // Sorted by word, then slot; the table then names terms by their place in that order.
    const size_t terms = metSlots.size();
    // Rounded up to whole bytes: 5 positions need 10 bits, so 2 bytes.
    const size_t maskBytes = (positions * FieldBits + 7) / 8;
    SearchPostings postings;
    {
        std::vector<std::uint32_t> order(terms);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return metTerm(a) < metTerm(b); });
        postings.words.reserve(metWords.size());
        postings.wordStart.reserve(terms + 1);
        postings.slots.reserve(terms);
        postings.codeStart.reserve(terms + 1);
        size_t total = 0;
        std::vector<std::uint32_t> sortedId(terms);
        for (size_t t = 0; t < terms; ++t) {
            std::uint32_t id = order[t];
            // The inverse of `order`: if that is {2, 0, 1}, old id 2 becomes 0, 0 becomes 1 and 1
            // becomes 2.
            sortedId[id] = static_cast<std::uint32_t>(t);
            postings.wordStart.push_back(static_cast<std::uint32_t>(postings.words.size()));
            postings.words += metTerm(id).first;
            // On a tie the codes stay. With 1000 positions a mask takes 250 bytes, so a term with
            // 400 one-byte codes gets a mask and one with 250 does not.
            bool masked = maskBytes < codeBytes[id];
            postings.slots.push_back(static_cast<std::uint8_t>(metSlots[id] | (masked ? MaskBit : 0)));
            postings.codeStart.push_back(Offset(total));
            total += masked ? maskBytes : codeBytes[id];
        }
        postings.wordStart.push_back(static_cast<std::uint32_t>(postings.words.size()));
        postings.codeStart.push_back(Offset(total));
        table.Renumber(sortedId);
    }
    // Swapping with an empty temporary gives the memory back before `codes` is allocated.
    // `metTerm` must not be called from here on.
    std::string().swap(metWords);
    std::vector<std::uint32_t>().swap(metWordStart);
    std::vector<std::uint8_t>().swap(metSlots);
    std::vector<std::uint32_t>().swap(codeBytes);

    postings.codes.resize(postings.codeStart.back());
    // Where each term's next code byte goes; masked terms do not use it.
    std::vector<std::uint32_t> written(postings.codeStart.begin(), postings.codeStart.end() - 1);
    // Deltas must start from 0 again to match those counted. From here the index is the sorted
    // term, no longer the id of the first pass.
    std::fill(lastPosition.begin(), lastPosition.end(), 0);
    auto term = [&](std::uint32_t t) { return std::pair{postings.Word(t), postings.Slot(t)}; };
    texts([&](std::uint32_t position, std::uint32_t slot, std::string_view title, std::string_view description) {
        auto idOf = [&](std::string_view word) {
            std::uint32_t t = table.Find(word, slot, term);
            if (t == None)
                throw std::logic_error("SearchPostings' texts changed between its passes");
            return t;
        };
        textTerms.ForEach(title, description, idOf, [&](std::uint32_t t, std::uint32_t fields) {
            if (postings.slots[t] & MaskBit) {
                if (position >= positions)
                    throw std::logic_error("SearchPostings' texts changed between its passes");
                // Position 5 lies in byte 5 / 4 = 1, shifted by 5 % 4 * 2 = 2 bits.
                postings.codes[postings.codeStart[t] + position / PositionsPerMaskByte] |=
                    static_cast<std::uint8_t>(fields << position % PositionsPerMaskByte * FieldBits);
                return;
            }
            std::uint32_t value = Code(position - lastPosition[t], fields);
            // Checked before writing, so a code cannot spill into the next term's range.
            if (written[t] + CodeSize(value) > postings.codeStart[t + 1])
                throw std::logic_error("SearchPostings' texts changed between its passes");
            // Low seven bits first, with the top bit set while more follow: 300 is written as
            // 0xAC, 0x02.
            for (; value >= 0x80; value >>= 7)
                postings.codes[written[t]++] = static_cast<std::uint8_t>(value | 0x80);
            postings.codes[written[t]++] = static_cast<std::uint8_t>(value);
            lastPosition[t] = position;
        });
    });
    return postings;
}

// Binary search over the sorted words. For "cat", "cats", "dog" the prefix "do" gives 2, and "e"
// gives 3, which is Terms(): an iota iterator carries its number, so even the end one can be read.
// An empty prefix gives 0.
size_t SearchPostings::FirstTermFrom(std::string_view prefix) const
{
    auto terms = std::views::iota(size_t{0}, Terms());
    return *std::ranges::partition_point(terms, [&](size_t term) { return Word(term) < prefix; });
}
