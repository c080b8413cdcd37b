/*
 * Turns a catalogue file name into a save name by decoding its UTF-8 to UTF-16, cutting and
 * inserting by code unit, and encoding the result back. Bad bytes are replaced on the way in and
 * lone surrogates on the way out, so odd input changes characters but does not stop the
 * conversion. Only a name whose shape does not fit is refused, by an exception that quotes it.
 */
#include "app/mods/ModDescription.h"

#include <stdexcept>

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Strict UTF-8: overlong forms, surrogates, values above U+10FFFF and cut sequences each become one U+FFFD.
std::u16string ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80             ? 1
                           : (lead & 0xE0) == 0xC0 ? 2
                           : (lead & 0xF0) == 0xE0 ? 3
                           : (lead & 0xF8) == 0xF0 ? 4
                                                   : 0;
        // A zero length means a stray continuation byte or a lead of F8 and above. The size test
        // keeps the reads of text[i + k] below inside the string.
        if (length == 0 || i + length > text.size()) {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. C3 A9 thus gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length: the smallest code that needs that many bytes, so anything below it is
        // overlong.
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(Replacement);
            // Only the lead byte is skipped, so a good character right after a broken sequence
            // survives. Leftover continuation bytes are then replaced one by one: C0 80 gives two
            // U+FFFD.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 becomes 0xF600 here, then the pair D83D DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

// A lone surrogate becomes U+FFFD. A save name starts after an underscore and splits nothing but at a full stop, so
// valid input never leaves half a pair in it.
std::string ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = Replacement;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// GetSaveName relies on this not returning: its later steps assume that the earlier checks held.
[[noreturn]] void Refuse(const std::u16string& name, const char* why)
{
    throw std::out_of_range("Cannot make a save name of \"" + ToUtf8(name) + "\": " + why);
}

} // namespace

std::string ModDescription::GetSaveName() const
{
    const std::u16string name = ToUtf16(fileName);

    // The steps mirror the phone's string operations, so each fails where one of those would.
    if (name.size() < 2)
        Refuse(name, "it is shorter than 2 characters.");
    const std::u16string withoutTwo = name.substr(2);
    const size_t underscore = name.find(u'_');
    if (underscore == std::u16string::npos)
        Refuse(name, "it has no underscore.");
    if (underscore == 0)
        Refuse(name, "its first underscore is its first character.");
    // withoutTwo is shifted by two, so underscore - 1 in it is the character after the underscore
    // in name. In "07_Castle_Builder.addon" the underscore is at 2, and position 1 of
    // "_Castle_Builder.addon" starts "Castle_Builder.addon".
    std::u16string afterUnderscore = withoutTwo.substr(underscore - 1);
    // Searched only after the underscore, so a full stop before it does not count: "v1.2_Castle"
    // is refused.
    const size_t dot = afterUnderscore.rfind(u'.');
    if (dot == std::u16string::npos)
        Refuse(name, "the part after its first underscore has no full stop.");
    afterUnderscore.insert(dot, 1, u' ');
    return ToUtf8(afterUnderscore);
}
