#pragma once

// How a label sets its text inside its box: the base size and colour that runs without tags use, the alignment of
// the lines in the box, and the spacing between them. A plain value, compared whole by caches.

#include "platform/math/Color.h"

namespace platform {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextFormat {
    int fontSize = 32; // pixels
    Color color = Color::Black();
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    float lineSpacing = 1; // times each line's natural advance
    bool markup = true; // false: tags are shown as typed (what a person types into a field)

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

} // namespace platform
