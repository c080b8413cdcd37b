/*
 * Writes two-coloured PNG files into a temporary folder, draws them through a SurfaceRenderer fed
 * by a SpriteCache, and reads pixels back from the target surface. Memory use is judged by
 * SpriteBytes and repeated reading by the cache's DecodeCount. Clear starts each redraw, and the
 * draws that follow it mark which pictures are in use and must be kept. The helpers share the 540
 * x 960 target size with the tests, so a changed height has to be changed in Box as well.
 */
#include "platform/render/ImageLibrary.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SurfaceRenderer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using platform::Color;
using platform::SpriteCache;
using platform::SurfaceRenderer;

// A PNG of `width` x `height` pixels in `folder`, its left half `left` and its right half `right` (ARGB).
void WritePicture(const TempDir& folder, const std::string& name, int width, int height, std::uint32_t left,
                  std::uint32_t right)
{
    // An ASSERT that fails in here leaves only this helper; the calling test runs on and then
    // fails for want of the file.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < height; ++y) {
        // The pitch is in bytes and may exceed width * 4, so the row is found through a byte
        // pointer before it is treated as pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < width; ++x)
            row[x] = x < width / 2 ? left : right;
    }
    const platform::ImageLibrary* image = platform::OpenImageLibrary();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->SavePNG(picture, (folder.Path() / name).string().c_str()), 0);
    SDL_FreeSurface(picture);
}

std::uint32_t PixelAt(SDL_Surface* surface, int x, int yFromTop)
{
    // Dividing the pitch by 4 turns bytes into pixels, which holds only for a target with 32 bits
    // per pixel.
    return static_cast<std::uint32_t*>(surface->pixels)[yFromTop * surface->pitch / 4 + x];
}

// Screen pixels, y up, as the renderer takes them.
platform::Rect Box(float x, float y, float size) { return {x, 960 - y - size, size, size}; }

TEST(SurfaceRenderer, PicturesNotDrawnInTheLastRedrawGoPastTheBudgetAndAreReadAgainWhenShown)
{
    TempDir folder;
    constexpr int Side = 512; // a MiB of pixels
    constexpr int Pictures = 10;
    WritePicture(folder, "kept.png", Side, Side, 0xFF00FF00u, 0xFF00FF00u);
    for (int i = 0; i < Pictures; ++i)
        WritePicture(folder, std::to_string(i) + ".png", Side, Side, 0xFFFF0000u, 0xFF0000FFu);
    SpriteCache sprites(folder.Path());
    SurfaceRenderer renderer(540, 960, sprites);
    // A list scrolled past a new picture per redraw, and one picture that stays on screen throughout.
    for (int i = 0; i < Pictures; ++i) {
        renderer.Clear(Color::Black());
        renderer.DrawSprite({"kept.png", std::nullopt}, Box(0, 0, Side), Color::White());
        renderer.DrawSprite({std::to_string(i) + ".png", std::nullopt}, Box(0, 0, Side), Color::White());
        // The two pictures of the current redraw can't be dropped, so they may come on top of the
        // budget.
        EXPECT_LE(renderer.SpriteBytes(), SurfaceRenderer::KeptSpriteBytes + 2 * Side * Side * 4) << i;
    }
    // "kept.png" is drawn in every redraw and so is read once, as is each of the ten others.
    EXPECT_EQ(sprites.DecodeCount(), 1u + Pictures);
    // Eleven pictures of one MiB were drawn, so staying under ten shows that some were dropped. A
    // budget large enough to hold them all would fail here.
    EXPECT_LT(renderer.SpriteBytes(), std::size_t{Pictures} * Side * Side * 4);

    renderer.Clear(Color::Black());
    renderer.DrawSprite({"0.png", std::nullopt}, Box(0, 0, Side), Color::White());
    EXPECT_EQ(sprites.DecodeCount(), 2u + Pictures);
    EXPECT_EQ(PixelAt(renderer.Target(), 10, 10), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(renderer.Target(), Side - 10, 10), 0xFF0000FFu);
}

TEST(SurfaceRenderer, AWholePictureDrawnSmallComesFromAHalvedCopyWithItsColours)
{
    TempDir folder;
    // The right half is transparent green: its colour must not tint the red it borders, which falls inside a pixel
    // of the first halving (201 red columns).
    WritePicture(folder, "picture.png", 402, 400, 0xFFFF0000u, 0x0000FF00u);
    // The cache is shared by the cases, while each case has a renderer of its own so that
    // SpriteBytes counts one copy only.
    SpriteCache sprites(folder.Path());
    struct Case {
        const char* what;
        platform::SpriteRef sprite;
        float drawn;
        std::size_t bytes;
    } cases[] = {
        {"a quarter of its size: halved twice", {"picture.png", std::nullopt}, 100, 100 * 100 * 4},
        {"a bit over half its size: as it is", {"picture.png", std::nullopt}, 210, 402 * 400 * 4},
        {"a piece of it: never halved", {"picture.png", platform::Rect{0, 0, 402, 400}}, 100, 402 * 400 * 4},
    };
    for (const Case& c : cases) {
        SurfaceRenderer renderer(540, 960, sprites);
        renderer.Clear(Color::Black());
        renderer.DrawSprite(c.sprite, Box(0, 0, c.drawn), Color::White());
        EXPECT_EQ(renderer.SpriteBytes(), c.bytes) << c.what;
        // The last column wholly in the left half: 49 when drawn at 100, 104 when drawn at 210.
        int edge = static_cast<int>(c.drawn) / 2 - 1;
        EXPECT_EQ(PixelAt(renderer.Target(), 2, 2), 0xFFFF0000u) << c.what;
        EXPECT_EQ(PixelAt(renderer.Target(), edge, 2), 0xFFFF0000u) << c.what;
        EXPECT_EQ(PixelAt(renderer.Target(), edge + 3, 2), 0xFF000000u) << c.what;
        // The column just past the middle may mix red with the black behind it, so only its green
        // bits are checked.
        EXPECT_EQ(PixelAt(renderer.Target(), edge + 1, 2) & 0xFF00u, 0u) << c.what;
    }
}

} // namespace
