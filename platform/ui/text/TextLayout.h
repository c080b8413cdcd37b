#pragma once

// Where each piece of a label's rich text goes inside its box: lines wrap at spaces, a word longer than a line
// breaks between code points (never inside one), '\n' starts a line, and lines are aligned in the box by the
// label's format. Everything is in box pixels with y downward from the top of the box; a rectangle's (x, y) is its
// top-left corner. Only a single code point wider than the box can make a line overflow it.

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/ui/text/RichText.h"
#include "platform/ui/text/TextFormat.h"

#include <string>
#include <vector>

namespace platform {

class FontLibrary;

// A stretch of one run on one line, drawn in one call.
struct TextPiece {
    std::string text;
    int fontSize = 0;
    bool bold = false;
    Color color;
    int link = -1;
    int line = 0;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct TextLayout {
    std::vector<TextPiece> pieces; // in reading order
    std::vector<Rect> lines;
    // Per link index: one rectangle, a line high, for each stretch of the link on a line.
    std::vector<std::vector<Rect>> linkRects;
    // Widest line and total height, for content-size fitting.
    Vec2 preferredSize;
    // The box the pieces are placed in: the width and height given, or the preferred ones where those were 0.
    Vec2 size;
};

// `box` is the width to wrap at (0: no wrapping) and the height to align in (0: the text's own height); sides
// beyond 2^20 pixels count as 2^20.
[[nodiscard]] TextLayout LayoutText(const RichText& text, const TextFormat& format, Vec2 box, FontLibrary& fonts);

// The link index a tap at the point means, or -1. Each stretch of a link takes taps over at least `minimumSide`
// pixels each way, grown evenly around what is drawn, so that a thumb can hit a line of small text; where the grown
// areas of two links overlap, the link drawn nearer to the point has it (the first one on a tie).
[[nodiscard]] int LinkAt(const TextLayout& layout, Vec2 pointInBoxPixels, float minimumSide = 0);

} // namespace platform
