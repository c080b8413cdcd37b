#pragma once

// Draws a laid-out text into a new surface of its own: SDL_PIXELFORMAT_ARGB8888, not premultiplied, transparent
// wherever there is no glyph, with each piece in its colour and that colour's alpha. Pieces in a face that could
// not be loaded come out as outlined boxes, one per code point. UI thread only, through the font library.

#include "platform/ui/text/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace platform {

class FontLibrary;

class TextRasterizer {
public:
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

    // Surfaces are cut to this many pixels a side; text beyond is not drawn.
    static constexpr int MaxSide = 8192;

    explicit TextRasterizer(FontLibrary& fonts);

    // The surface has the layout's size, rounded up, at least 1x1. Null only when SDL cannot allocate it, which
    // is logged.
    [[nodiscard]] Surface Rasterize(const TextLayout& layout);

private:
    void DrawGlyphs(SDL_Surface* target, const TextPiece& piece, TTF_Font* font);
    void DrawBoxes(SDL_Surface* target, const TextPiece& piece);

    FontLibrary& fonts;
};

} // namespace platform
