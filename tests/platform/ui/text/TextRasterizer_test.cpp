/*
 * Checks that a layout becomes a surface of the right size and format, clear around the text and
 * with each piece in its own colour. The tests look at single pixels, using the most opaque one to
 * judge colour because the edges of a glyph are partly transparent.
 */
#include "platform/ui/text/TextRasterizer.h"

#include "platform/ui/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

// The pitch counts bytes, so the row is found through a byte pointer before it is read as 32-bit
// pixels. The coordinates are not checked and must lie within the surface.
std::uint32_t Pixel(SDL_Surface* surface, int x, int y)
{
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
}

// The most opaque pixel: inside a glyph, where its colour is exact.
std::uint32_t Strongest(SDL_Surface* surface)
{
    // Starting from 0 means that a wholly transparent surface gives 0, and among equally opaque
    // pixels the first is kept.
    std::uint32_t best = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if ((Pixel(surface, x, y) >> 24) > (best >> 24))
                best = Pixel(surface, x, y);
        }
    }
    return best;
}

TEST(TextRasterizer, SurfaceHasTheBoxSizeAndIsClearAroundTheText)
{
    FontLibrary fonts;
    TextFormat format;
    format.horizontal = HorizontalAlignment::Center;
    format.vertical = VerticalAlignment::Middle;
    TextLayout layout = LayoutText(ParseRichText("Hi"), format, {200.5f, 100}, fonts);
    TextRasterizer::Surface surface = TextRasterizer(fonts).Rasterize(layout);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    // A width of 200.5 is rounded up to 201, so the last column is 200.
    EXPECT_EQ(surface->w, 201);
    EXPECT_EQ(surface->h, 100);
    for (auto [x, y] : {std::pair{0, 0}, {200, 0}, {0, 99}, {200, 99}})
        EXPECT_EQ(Pixel(surface.get(), x, y) >> 24, 0u) << x << "," << y;
    EXPECT_GT(Strongest(surface.get()) >> 24, 0u);
}

TEST(TextRasterizer, DrawsEachPieceInItsColourAndAlpha)
{
    // Markup puts alpha last and the pixel puts it first, so #00ff0080 is expected as 0x8000FF00.
    struct Case {
        const char* markup;
        std::uint32_t argb;
    } cases[] = {
        {"\xe2\x96\x88", 0xFF0000FF}, // U+2588 full block, in the base colour
        {"<color=#ff0000>\xe2\x96\x88</color>", 0xFFFF0000},
        {"<color=#00ff0080>\xe2\x96\x88</color>", 0x8000FF00},
        {"<b><color=#ffffff40>\xe2\x96\x88</color></b>", 0x40FFFFFF},
    };
    FontLibrary fonts;
    TextRasterizer rasterizer(fonts);
    TextFormat format;
    format.color = Color::FromHex("#0000ff").value();
    for (const Case& c : cases) {
        TextRasterizer::Surface surface = rasterizer.Rasterize(LayoutText(ParseRichText(c.markup), format, {}, fonts));
        ASSERT_NE(surface, nullptr);
        std::uint32_t pixel = Strongest(surface.get());
        for (int shift : {0, 8, 16, 24}) {
            int got = static_cast<int>((pixel >> shift) & 0xFF), want = static_cast<int>((c.argb >> shift) & 0xFF);
            // One step of difference per channel is allowed for rounding.
            EXPECT_LE(std::abs(got - want), 1) << c.markup << " channel at bit " << shift;
        }
    }
}

} // namespace
} // namespace platform
