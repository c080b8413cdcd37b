/*
 * Finds code-point boundaries by checking the bytes themselves. SequenceLength makes the one
 * decision about what is well formed; Next turns its 0 into a step of one byte, and counting and
 * sanitizing walk the text on that basis. No state is kept between calls.
 */
#include "platform/ui/text/Utf8.h"

namespace platform {

size_t Utf8::SequenceLength(std::string_view text, size_t pos)
{
    if (pos >= text.size())
        return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // the range the second byte must fall in
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 80 80 would spell U+0000 in three bytes; with the second byte held to A0 or more, the
        // lowest value is U+0800.
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        if (lead == 0xED)
            high = 0x9F; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF above
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end of a cut-off
    // sequence.
    if (pos + length > text.size())
        return 0;
    if (byte(pos + 1) < low || byte(pos + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

size_t Utf8::Next(std::string_view text, size_t pos)
{
    size_t length = SequenceLength(text, pos);
    return pos + (length == 0 ? 1 : length);
}

size_t Utf8::CountCodePoints(std::string_view text)
{
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos = Next(text, pos))
        ++count;
    return count;
}

void Utf8::AppendSanitized(std::string& out, std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length = SequenceLength(text, pos);
        // A NUL is well formed but would end a C string early. The bytes 61 FF 62 become 61 EF BF
        // BD 62.
        if (length == 0 || text[pos] == '\0') {
            out += ReplacementCharacter;
            ++pos;
        } else {
            out.append(text, pos, length);
            pos += length;
        }
    }
}

} // namespace platform
