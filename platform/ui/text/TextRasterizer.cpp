/*
 * Turns the pieces of a layout into pixels on a cleared surface. Rasterize sizes the surface,
 * skips pieces that would leave no mark, and sends the rest to DrawGlyphs when the font library
 * has a face for them, or else to DrawBoxes, which also takes over when glyph rendering fails.
 * Both hand their pixels to Compose, which clips them to the target and blends them through Over.
 * A piece's alpha travels apart from its colour, as the opacity given to Compose, so that it is
 * applied once.
 */
#include "platform/ui/text/TextRasterizer.h"

#include "platform/log/Log.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TtfLibrary.h"
#include "platform/ui/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace platform {

namespace {

// Pitch counts bytes and may be more than four per pixel of width, so the offset is added before
// the cast. Usable for 32-bit surfaces only.
std::uint32_t* Row(SDL_Surface* surface, int y)
{
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
}

// Source over destination for straight (not premultiplied) ARGB, so glyph edges keep their colour on a clear
// background; SDL's own blend would darken them there. `opacity` (0-255) scales the source alpha.
std::uint32_t Over(std::uint32_t source, std::uint32_t destination, std::uint32_t opacity)
{
    // Rounded to nearest: alpha 128 at opacity 128 gives 16511 / 255 = 64.
    std::uint32_t sa = ((source >> 24) * opacity + 127) / 255;
    if (sa == 0)
        return destination;
    std::uint32_t da = destination >> 24;
    // Nothing shows through or nothing lies beneath, so the source colour is kept exactly instead
    // of going through the rounding below.
    if (sa == 255 || da == 0)
        return (sa << 24) | (source & 0xFFFFFF);
    std::uint32_t rest = da * (255 - sa); // destination's weight, times 255
    // Both weights carry a factor of 255, which puts off the rounding to one division per channel.
    // With sa 128 over an opaque destination: 32640 + 32385 = 65025, which is alpha 255 again.
    std::uint32_t outA255 = sa * 255 + rest;
    std::uint32_t out = ((outA255 + 127) / 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t s = (source >> shift) & 0xFF, d = (destination >> shift) & 0xFF;
        // A weighted mean of two bytes, so it stays within 255 and cannot spill into the next
        // channel; outA255 is at most 65025, so the sum fits 32 bits.
        out |= ((s * sa * 255 + d * rest + outA255 / 2) / outA255) << shift;
    }
    return out;
}

// Blends `pixel` over the target inside `rect` (target pixels), clipped to the target.
template <class Source>
void Compose(SDL_Surface* target, int left, int top, int width, int height, std::uint32_t opacity, Source pixel)
{
    int x0 = std::max(0, left), y0 = std::max(0, top);
    // Added in 64 bits so that a far-off left edge cannot overflow. For a rectangle wholly
    // outside, x1 is not above x0 and the loop does nothing.
    int x1 = static_cast<int>(std::min<long long>(target->w, static_cast<long long>(left) + width));
    int y1 = static_cast<int>(std::min<long long>(target->h, static_cast<long long>(top) + height));
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = Row(target, y);
        for (int x = x0; x < x1; ++x)
            row[x] = Over(pixel(x - left, y - top), row[x], opacity);
    }
}

// Floor, since a plain cast would pull -0.5 to 0 rather than -1; the clamp keeps the cast within
// int.
int ToPixel(float v) { return static_cast<int>(std::clamp(std::floor(v), -1e9f, 1e9f)); }

std::uint32_t Argb(Color color)
{
    return (std::uint32_t{color.A8()} << 24) | (std::uint32_t{color.R8()} << 16) | (std::uint32_t{color.G8()} << 8) |
           color.B8();
}

} // namespace

// Only a reference is kept, so the library must outlive the rasterizer.
TextRasterizer::TextRasterizer(FontLibrary& library) : fonts(library) {}

TextRasterizer::Surface TextRasterizer::Rasterize(const TextLayout& layout)
{
    // 10.2 becomes 11, 0 becomes 1 and 9000 becomes MaxSide. Infinity and NaN are caught first
    // because they have no int value.
    auto side = [](float v) {
        return std::isfinite(v) ? static_cast<int>(std::clamp(std::ceil(v), 1.f, float{MaxSide})) : 1;
    };
    Surface target(
        SDL_CreateRGBSurfaceWithFormat(0, side(layout.size.x), side(layout.size.y), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) {
        Log::Error(std::string("A text surface could not be made (") + SDL_GetError() + ").");
        return nullptr;
    }
    // Over takes the source colour unmixed where the destination alpha is 0, so the drawing has to
    // start from a clear surface.
    SDL_FillRect(target.get(), nullptr, 0);
    for (const TextPiece& piece : layout.pieces) {
        bool blank = piece.text.find_first_not_of(' ') == std::string::npos;
        // Only pieces wholly off the surface are dropped here; one that straddles an edge is cut
        // by Compose.
        bool outside = piece.x >= static_cast<float>(target->w) || piece.y >= static_cast<float>(target->h) ||
                       piece.x + piece.width < 0 || piece.y + piece.height < 0;
        if (blank || outside || piece.color.A8() == 0)
            continue;
        if (TTF_Font* font = fonts.Font(piece.fontSize, piece.bold))
            DrawGlyphs(target.get(), piece, font);
        else
            DrawBoxes(target.get(), piece);
    }
    return target;
}

void TextRasterizer::DrawGlyphs(SDL_Surface* target, const TextPiece& piece, TTF_Font* font)
{
    // Rendered opaque and blended with the colour's alpha here, whatever SDL_ttf does with alpha.
    SDL_Color color{piece.color.R8(), piece.color.G8(), piece.color.B8(), 255};
    // The font came from the library, so it is open.
    Surface glyphs(OpenTtfLibrary()->RenderUTF8_Blended(font, piece.text.c_str(), color));
    // Row reads pixels as 32-bit ARGB, so other formats are converted. The new surface is made
    // before reset frees the old one, and a failed conversion leaves null, which leads to the
    // boxes below.
    if (glyphs && glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
        glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!glyphs) {
        DrawBoxes(target, piece);
        return;
    }
    SDL_Surface* source = glyphs.get();
    Compose(target, ToPixel(piece.x), ToPixel(piece.y), source->w, source->h, piece.color.A8(),
            [source](int x, int y) { return Row(source, y)[x]; });
}

void TextRasterizer::DrawBoxes(SDL_Surface* target, const TextPiece& piece)
{
    // With an advance of 16 and font size 32, the margin is 2, the outline 2 thick and the box 12
    // wide and 22 high (32 * 0.7 rounded). The lower bounds of 1 keep tiny sizes visible.
    int advance = FontLibrary::FallbackAdvance(piece.fontSize);
    FontMetrics metrics = FontLibrary::FallbackMetrics(piece.fontSize);
    int margin = std::max(1, advance / 8);
    int thickness = std::max(1, piece.fontSize / 16);
    int boxWidth = std::max(1, advance - 2 * margin);
    int boxHeight = std::max(1, static_cast<int>(std::lround(piece.fontSize * 0.7)));
    // Puts the bottom edge of the box on the baseline, which lies the ascent below the piece's
    // top.
    int top = ToPixel(piece.y) + metrics.ascent - boxHeight;
    long long x = ToPixel(piece.x);
    std::uint32_t color = Argb(piece.color.WithAlpha(1));
    std::string_view text = piece.text;
    // Spaces and boxes left of the surface still move x on, so later boxes keep their places; the
    // walk stops at the right edge.
    for (size_t pos = 0; pos < text.size() && x < target->w; pos = Utf8::Next(text, pos), x += advance) {
        if (text[pos] == ' ' || x + advance < 0)
            continue;
        int left = static_cast<int>(x) + margin;
        // The inside is 0, which Over skips, so what lies beneath shows through. In a box 12 wide
        // with thickness 2, columns 0, 1, 10 and 11 are coloured all the way down.
        auto outline = [&](int px, int py) {
            return px < thickness || py < thickness || px >= boxWidth - thickness || py >= boxHeight - thickness ? color
                                                                                                                 : 0u;
        };
        Compose(target, left, top, boxWidth, boxHeight, piece.color.A8(), outline);
    }
}

} // namespace platform
