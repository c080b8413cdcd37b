#pragma once

// Label markup parsed into runs of plain text, each with the style its tags give it: <b>, <color=#rrggbb[aa]>,
// <size=40> or <size=150%>, and <link="id">, each closed by its </name> and nesting as stacks. Parsing never fails:
// a tag that is unknown, malformed or closes nothing stays in the text as typed, sizes are clamped, and any input
// is read in linear time. Runs hold valid UTF-8 without NUL bytes (anything else becomes U+FFFD).

#include "platform/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A size either in pixels or relative to the label's base size; nested tags compose (150% inside 40 is 60 px).
struct FontSize {
    static constexpr int MinPixels = 1;
    static constexpr int MaxPixels = 512;

    int pixels = 0; // absolute when > 0
    float scale = 1; // of the base size, when `pixels` is 0

    int Resolve(int basePixels) const;
    friend bool operator==(const FontSize&, const FontSize&) = default;
};

struct TextStyle {
    bool bold = false;
    std::optional<Color> color; // none: the label's own colour
    FontSize size;
    int link = -1; // index into RichText::linkIds, -1 outside links

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
};

struct RichText {
    // Never empty texts; two neighbours never share a style.
    std::vector<TextRun> runs;
    // One entry per <link> tag, in the order the tags open; the same id used twice gets two entries.
    std::vector<std::string> linkIds;

    std::string PlainText() const;
};

[[nodiscard]] RichText ParseRichText(std::string_view markup);
// The text as one run of the base style, tags and all, made valid as parsed runs are.
[[nodiscard]] RichText PlainRichText(std::string_view text);
// ParseRichText or PlainRichText.
[[nodiscard]] RichText ReadRichText(std::string_view text, bool markup);

} // namespace platform
