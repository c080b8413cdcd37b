/*
 * Edits one line of UTF-8 text with a caret and a selection anchor, both byte offsets. Movement
 * and deletion go by whole characters as a reader sees them, found by NextBoundary, while the
 * length limit counts code points. Typed and assigned text both enter through Insert, which cleans
 * it, replaces the selection and keeps what fits. The editing methods return whether they changed
 * the text.
 */
#include "platform/ui/TextEditModel.h"

#include "platform/ui/text/Utf8.h"

#include <algorithm>

namespace platform {

namespace {

// The code point at `pos` of valid UTF-8, and where the next one starts.
char32_t Decode(std::string_view text, size_t pos, size_t& next)
{
    // At least 1, so that scans over the text move forward at each step.
    size_t length = std::max<size_t>(1, Utf8::SequenceLength(text, pos));
    next = pos + length;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (length == 1)
        return byte(pos);
    // The mask strips the length bits from the lead byte, and each further byte adds six bits. For
    // C3 A9 the length is 2 and the mask 0x1F, giving 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t value = byte(pos) & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i)
        value = (value << 6) | (byte(pos + i) & 0x3F);
    return value;
}

// Code points that belong to the character before them: combining marks, variation selectors, emoji skin tones
// and tag characters. The cheap part of grapheme clustering, which covers the scripts and emoji people type.
bool Extends(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF) || c == 0x200C;
}

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

constexpr char32_t ZeroWidthJoiner = 0x200D;

} // namespace

size_t TextEditModel::NextBoundary(std::string_view s, size_t pos)
{
    if (pos >= s.size())
        return s.size();
    size_t next = 0;
    char32_t first = Decode(s, pos, next);
    // A flag is two regional indicators, so one more is taken at most: four in a row make two
    // characters, not one.
    if (IsRegionalIndicator(first) && next < s.size()) {
        size_t after = 0;
        if (IsRegionalIndicator(Decode(s, next, after)))
            next = after;
    }
    // Carries on after a joined code point, so its own modifiers and further joiners stay in the
    // same character.
    while (next < s.size()) {
        size_t after = 0;
        char32_t c = Decode(s, next, after);
        if (c == ZeroWidthJoiner) {
            // The joiner and what it joins on: 👩‍💻 is one character.
            next = after < s.size() ? Utf8::Next(s, after) : after;
        } else if (Extends(c)) {
            next = after;
        } else {
            break;
        }
    }
    return next;
}

size_t TextEditModel::PreviousBoundary(std::string_view s, size_t pos)
{
    // Clusters are found from the start: a field's text is short, and reading backwards cannot tell which
    // regional indicators pair up.
    size_t boundary = 0;
    for (size_t at = 0; at < pos && at < s.size();) {
        size_t next = NextBoundary(s, at);
        // The first character that reaches or passes `pos` is the one before it, so a `pos` inside
        // a character gives that character's start. In "ab", 2 gives 1.
        if (next >= pos)
            return at;
        boundary = at = next;
    }
    return boundary;
}

std::string TextEditModel::Clean(std::string_view typed)
{
    std::string valid;
    Utf8::AppendSanitized(valid, typed);
    std::string cleaned;
    cleaned.reserve(valid.size());
    // Working byte by byte is enough, since the bytes of multi-byte UTF-8 sequences are 0x80 or
    // above and pass through unchanged. A CR LF pair becomes two spaces.
    for (char c : valid) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t')
            cleaned += ' ';
        else if (byte >= 0x20 && byte != 0x7F)
            cleaned += c;
    }
    return cleaned;
}

std::string TextEditModel::SelectedText() const
{
    return text.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TextEditModel::SetMaxLength(size_t codePoints)
{
    maxLength = codePoints;
    // Zero means no limit.
    if (maxLength == 0 || Utf8::CountCodePoints(text) <= maxLength)
        return;
    size_t keep = 0;
    for (size_t next = 0; next < text.size(); keep = next) {
        next = NextBoundary(text, keep);
        // Whole characters are kept or dropped, so the result may be shorter than the limit: with
        // a limit of 3, "ab" and a flag of two code points is cut to "ab".
        if (Utf8::CountCodePoints(std::string_view(text).substr(0, next)) > maxLength)
            break;
    }
    text.resize(keep);
    // Both offsets must stay within the shortened text.
    caret = std::min(caret, keep);
    anchor = std::min(anchor, keep);
}

bool TextEditModel::SetText(std::string_view value)
{
    std::string before = text;
    // Emptied before Insert, so the old text takes up none of the limit. Assigning the same text
    // returns false, though the caret still goes to the end.
    text.clear();
    caret = anchor = 0;
    Insert(value);
    return text != before;
}

bool TextEditModel::EraseSelection()
{
    if (!HasSelection())
        return false;
    size_t start = SelectionStart();
    text.erase(start, SelectionEnd() - start);
    caret = anchor = start;
    return true;
}

bool TextEditModel::Insert(std::string_view typed)
{
    std::string cleaned = Clean(typed);
    // Erased before the room is measured, so the replaced text makes way for the new. The
    // selection goes even if nothing then fits, and the result is still true.
    bool erased = EraseSelection();
    size_t fits = cleaned.size();
    if (maxLength > 0) {
        // The inner min stops the unsigned subtraction from wrapping when the text is already over
        // the limit. With a limit of 5 and "abcd" present, room is 1, so typing "xyz" adds just
        // "x".
        size_t room = maxLength - std::min(maxLength, Utf8::CountCodePoints(text));
        fits = 0;
        for (size_t next = 0; fits < cleaned.size(); fits = next) {
            next = NextBoundary(cleaned, fits);
            if (Utf8::CountCodePoints(std::string_view(cleaned).substr(0, next)) > room)
                break;
        }
    }
    text.insert(caret, cleaned, 0, fits);
    caret = anchor = caret + fits;
    return erased || fits > 0;
}

bool TextEditModel::Backspace()
{
    if (EraseSelection())
        return true;
    if (caret == 0)
        return false;
    // Removes a whole character, so a letter goes together with its combining marks.
    size_t from = PreviousBoundary(text, caret);
    text.erase(from, caret - from);
    caret = anchor = from;
    return true;
}

bool TextEditModel::Delete()
{
    if (EraseSelection())
        return true;
    if (caret >= text.size())
        return false;
    // The caret keeps its offset, as what follows moves up to it.
    text.erase(caret, NextBoundary(text, caret) - caret);
    return true;
}

// With a selection, Left and Right only collapse it to the matching end; the caret takes no
// further step.
void TextEditModel::Left() { caret = anchor = HasSelection() ? SelectionStart() : PreviousBoundary(text, caret); }

void TextEditModel::Right() { caret = anchor = HasSelection() ? SelectionEnd() : NextBoundary(text, caret); }

void TextEditModel::Home() { caret = anchor = 0; }
void TextEditModel::End() { caret = anchor = text.size(); }

void TextEditModel::SelectAll()
{
    anchor = 0;
    caret = text.size();
}

// Rounds down to a character boundary: for an "e" with a two-byte combining mark, offset 2 gives 0
// and offset 3 gives 3. Anything past the end gives the end.
void TextEditModel::PlaceCaret(size_t at)
{
    size_t boundary = 0;
    while (boundary < text.size()) {
        size_t next = NextBoundary(text, boundary);
        if (next > at)
            break;
        boundary = next;
    }
    caret = anchor = boundary;
}

} // namespace platform
