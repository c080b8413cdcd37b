#pragma once

// Code-point boundaries in UTF-8 text, for code that cuts text (word breaking, glyph boxes) and must never cut
// inside a code point. A byte that does not start a well-formed sequence counts as a unit of its own, so walking
// arbitrary bytes always advances and always ends.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Utf8 {
public:
    // The bytes of the well-formed sequence that starts at `pos`, or 0 when there is none (stray continuation
    // byte, overlong form, surrogate, value beyond U+10FFFF, cut-off sequence).
    static size_t SequenceLength(std::string_view text, size_t pos);

    // The next boundary after `pos` (pos < text.size()): past the sequence, or past one byte when it is malformed.
    static size_t Next(std::string_view text, size_t pos);

    static size_t CountCodePoints(std::string_view text);

    // Appends `text` with every malformed byte and every NUL replaced by U+FFFD, so the result is valid UTF-8 that
    // C string interfaces read whole.
    static void AppendSanitized(std::string& out, std::string_view text);

    static constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";
};

} // namespace platform
