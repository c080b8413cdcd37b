#pragma once

// Which entries' texts hold which folded words, for CatalogueSearch. Every distinct (word, locale slot) of the texts
// is one term; the terms' words lie in one buffer sorted by word, so a prefix is one range of terms, and each term's
// positions are delta-coded in a byte or two apiece, or for a word most entries hold, marked in a mask of two bits a
// position. Build reads the texts twice, counting and then writing into
// arrays sized once, so besides its result it holds only a table of the distinct terms. Immutable once built:
// ForEachStartingWith may run on any thread, on several at once.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SearchPostings {
public:
    // A term's slot is kept in seven bits of a byte.
    static constexpr std::uint32_t MaxSlots = 128;

    // add(position, slot, title, description): one entry's texts in one locale slot. A source hands each (position,
    // slot) once, positions ascending, and the same texts in the same order every time Build calls it (twice).
    using AddTexts = std::function<void(std::uint32_t position, std::uint32_t slot, std::string_view title,
                                        std::string_view description)>;
    using TextSource = std::function<void(const AddTexts& add)>;

    [[nodiscard]] static SearchPostings Build(const TextSource& texts);

    // visit(position, inTitle) for every position whose texts in slot 0 or in `slot` hold a word starting with
    // `prefix`, once per such word and slot, positions ascending for each.
    template <class Visit>
    void ForEachStartingWith(std::string_view prefix, std::uint32_t slot, Visit&& visit) const;

    // Bit 0 of a posting's code: the title holds the word; bit 1: the description does; the rest: how far its
    // position is past the previous posting's (the first one's: past position 0).
    static constexpr std::uint32_t InTitle = 1;
    static constexpr std::uint32_t InDescription = 2;
    static constexpr std::uint32_t FieldBits = 2;
    // A term whose codes would take more room than a mask of every position's fields (a word most entries hold) has
    // that mask instead, FieldBits a position from position 0 on, and this bit in its slot byte.
    static constexpr std::uint8_t MaskBit = 0x80;
    static constexpr std::uint32_t PositionsPerMaskByte = 8 / FieldBits;
    static_assert(FieldBits == 2, "a mask's positions are read as pairs of bits");

private:
    size_t Terms() const { return slots.size(); }
    std::string_view Word(size_t term) const
    {
        return std::string_view(words).substr(wordStart[term], wordStart[term + 1] - wordStart[term]);
    }
    std::uint32_t Slot(size_t term) const { return slots[term] & ~std::uint32_t{MaskBit}; }
    size_t FirstTermFrom(std::string_view prefix) const;

    std::string words;
    // Term t's word is words[wordStart[t], wordStart[t + 1]); its postings are codes[codeStart[t], codeStart[t + 1]):
    // little-endian base-128 numbers, or its mask.
    std::vector<std::uint32_t> wordStart;
    std::vector<std::uint8_t> slots;
    std::vector<std::uint32_t> codeStart;
    std::vector<std::uint8_t> codes;
};

template <class Visit>
void SearchPostings::ForEachStartingWith(std::string_view prefix, std::uint32_t slot, Visit&& visit) const
{
    for (size_t term = FirstTermFrom(prefix); term < Terms() && Word(term).starts_with(prefix); ++term) {
        if (Slot(term) != 0 && Slot(term) != slot)
            continue;
        const std::uint8_t* code = codes.data() + codeStart[term];
        const std::uint8_t* end = codes.data() + codeStart[term + 1];
        if (slots[term] & MaskBit) {
            // Eight bytes at a time, each position held visited through its bit: no branch per position.
            for (std::uint32_t first = 0; code < end; first += 8 * PositionsPerMaskByte) {
                std::uint64_t mask = 0;
                size_t bytes = std::min<size_t>(8, static_cast<size_t>(end - code));
                for (size_t i = 0; i < bytes; ++i)
                    mask |= std::uint64_t{code[i]} << (8 * i);
                code += bytes;
                for (std::uint64_t held = (mask | mask >> 1) & 0x5555'5555'5555'5555; held != 0; held &= held - 1) {
                    int bit = std::countr_zero(held);
                    visit(first + static_cast<std::uint32_t>(bit) / FieldBits, (mask >> bit & InTitle) != 0);
                }
            }
            continue;
        }
        std::uint32_t position = 0;
        while (code < end) {
            std::uint32_t value = *code++;
            // Most codes are one byte: a common word's positions lie close together.
            if (value >= 0x80) {
                value &= 0x7F;
                for (unsigned shift = 7;; shift += 7) {
                    std::uint8_t byte = *code++;
                    value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
                    if ((byte & 0x80) == 0)
                        break;
                }
            }
            position += value >> FieldBits;
            visit(position, (value & InTitle) != 0);
        }
    }
}
