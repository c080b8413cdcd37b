#include "app/catalogue/SearchText.h"

#include "platform/ui/text/Utf8.h"

#include <algorithm>
#include <array>

namespace {

struct FoldRange {
    char32_t first;
    char32_t last;
    std::string_view folded;
};

// Latin letters with accents, by ranges of the Unicode charts (upper and lower case alternate within a range).
constexpr std::array<FoldRange, 49> LatinFolds{{
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},  {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},      {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},   {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},   {0xD8, 0xD8, "o"},      {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},  {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},      {0xE6, 0xE6, "ae"},
    {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},   {0xF0, 0xF0, "d"},      {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},      {0xFE, 0xFE, "th"},
    {0xFF, 0xFF, "y"},   {0x100, 0x105, "a"}, {0x106, 0x10D, "c"}, {0x10E, 0x111, "d"},    {0x112, 0x11B, "e"},
    {0x11C, 0x123, "g"}, {0x124, 0x127, "h"}, {0x128, 0x131, "i"}, {0x132, 0x133, "ij"},   {0x134, 0x135, "j"},
    {0x136, 0x138, "k"}, {0x139, 0x142, "l"}, {0x143, 0x14B, "n"}, {0x14C, 0x151, "o"},    {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"}, {0x162, 0x167, "t"}, {0x168, 0x173, "u"},    {0x174, 0x175, "w"},
    {0x176, 0x178, "y"}, {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"}, {0x1E9E, 0x1E9E, "ss"},
}};

char32_t Decode(std::string_view text, size_t pos, size_t length)
{
    auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i])); };
    switch (length) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

void Encode(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Not part of a word: Latin-1's punctuation and symbols (with its multiplication and division signs), the general punctuation block, CJK punctuation and the
// byte-order mark. Letters of scripts we do not fold stay word characters.
constexpr bool IsSeparator(char32_t c)
{
    if (c < 0x80)
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    return (c >= 0x80 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F) ||
           (c >= 0x3000 && c <= 0x303F) || c == 0xFEFF;
}

// Most catalogue text is ASCII, which folds a byte at a time through this table.
constexpr std::array<char, 0x80> AsciiFolds = [] {
    std::array<char, 0x80> folds{};
    for (char32_t c = 0; c < 0x80; ++c)
        folds[c] = IsSeparator(c) ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return folds;
}();

// `c` is not ASCII.
void AppendFolded(std::string& out, char32_t c)
{
    if (c >= 0x300 && c <= 0x36F)
        return; // a combining accent: the letter before it stands for both
    if (IsSeparator(c)) {
        out += ' ';
        return;
    }
    // The ranges are in order, and Cyrillic, past them all, is most of what meets this.
    auto range = std::lower_bound(LatinFolds.begin(), LatinFolds.end(), c,
                                  [](const FoldRange& r, char32_t wanted) { return r.last < wanted; });
    if (range != LatinFolds.end() && c >= range->first) {
        out += range->folded;
        return;
    }
    if (c >= 0x410 && c <= 0x42F)
        c += 0x20;
    else if (c >= 0x400 && c <= 0x40F)
        c += 0x50;
    if (c == 0x451 || c == 0x450)
        c = 0x435; // ё and ѐ are written as е as often as not
    Encode(out, c);
}

} // namespace

std::string SearchText::Fold(std::string_view text)
{
    std::string out;
    FoldOnto(out, text);
    return out;
}

void SearchText::FoldOnto(std::string& out, std::string_view text)
{
    out.reserve(out.size() + text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t ascii = pos;
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80)
            ++ascii;
        if (ascii > pos) {
            size_t from = out.size();
            out.append(text, pos, ascii - pos);
            for (size_t i = from; i < out.size(); ++i)
                out[i] = AsciiFolds[static_cast<unsigned char>(out[i])];
            pos = ascii;
            continue;
        }
        size_t length = platform::Utf8::SequenceLength(text, pos);
        if (length == 0) {
            out += ' ';
            ++pos;
            continue;
        }
        AppendFolded(out, Decode(text, pos, length));
        pos += length;
    }
}

std::vector<std::string_view> SearchText::Words(std::string_view folded)
{
    std::vector<std::string_view> words;
    Words(folded, words);
    return words;
}

void SearchText::Words(std::string_view folded, std::vector<std::string_view>& words)
{
    words.clear();
    size_t pos = 0;
    while (pos < folded.size()) {
        size_t start = folded.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        size_t end = folded.find(' ', start);
        if (end == std::string_view::npos)
            end = folded.size();
        words.push_back(folded.substr(start, end - start));
        pos = end;
    }
}
