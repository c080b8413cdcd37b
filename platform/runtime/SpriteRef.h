#pragma once

// A picture as a scene field holds it: a PNG file of the assets and the pixel rectangle of it to show (the whole
// picture when none is given). Scene files write "images/a.png" or {"file": "images/a.png", "rect": [x, y, w, h]}.
// The pixels are loaded by the renderer's sprite cache; a file that cannot be read shows as a visible placeholder.

#include "platform/math/Vec2.h"

#include <optional>
#include <string>

namespace platform {

struct SpriteRef {
    std::string file;
    // In the picture's pixels, y downward from its top-left corner, as image editors show it.
    std::optional<Rect> rect;

    bool IsEmpty() const { return file.empty(); }
    friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

} // namespace platform
