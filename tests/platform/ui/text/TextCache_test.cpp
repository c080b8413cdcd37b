/*
 * Checks that a label's layout is reused until something about its request changes, and that
 * pixels are made on a separate call. A render returns a version number, and the tests compare
 * these numbers to tell a reused layout from a fresh one. The address of a local int stands for a
 * label, so two ints are two labels whatever they hold.
 */
#include "platform/ui/text/TextCache.h"

#include "platform/ui/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace platform {
namespace {

struct Request {
    const char* markup = "Hello <b>world</b>";
    TextFormat format;
    Vec2 box{300, 80};
};

TEST(TextCache, UnchangedTextIsNotLaidOutAgainAndPixelsAreMadeOnlyWhenAsked)
{
    FontLibrary fonts;
    TextCache cache(fonts);
    int label = 0;
    Request request;
    const TextCache::Rendered& first = cache.Render(&label, request.markup, request.format, request.box);
    // The number is copied out because the reference leads to the cache's own result, which a
    // later render of this label could change.
    unsigned version = first.version;
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(cache.Render(&label, request.markup, request.format, request.box).version, version);
    EXPECT_EQ(cache.RasterizationCount(), 0u);

    TextRasterizer::Surface pixels = cache.Rasterize(&label);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->w, static_cast<int>(std::ceil(first.layout.size.x)));
    EXPECT_EQ(pixels->h, static_cast<int>(std::ceil(first.layout.size.y)));
    EXPECT_EQ(cache.RasterizationCount(), 1u);
    int unknown = 0;
    EXPECT_EQ(cache.Rasterize(&unknown), nullptr);
}

TEST(TextCache, AnyChangeOfTextSizeColourOrBoxLaysOutOnce)
{
    struct Case {
        const char* change;
        std::function<void(Request&)> apply;
    } cases[] = {
        {"markup", [](Request& r) { r.markup = "Hello <b>there</b>"; }},
        {"size", [](Request& r) { r.format.fontSize = 40; }},
        {"colour", [](Request& r) { r.format.color = Color::White(); }},
        {"alignment", [](Request& r) { r.format.horizontal = HorizontalAlignment::Right; }},
        {"line spacing", [](Request& r) { r.format.lineSpacing = 1.5f; }},
        {"box", [](Request& r) { r.box.x = 120; }},
    };
    for (const Case& c : cases) {
        // A fresh cache per row keeps one change from affecting the next. The third render repeats
        // the changed request and must keep its version, which shows that the new request has
        // replaced the old one.
        FontLibrary fonts;
        TextCache cache(fonts);
        int label = 0;
        Request request;
        unsigned before = cache.Render(&label, request.markup, request.format, request.box).version;
        c.apply(request);
        unsigned after = cache.Render(&label, request.markup, request.format, request.box).version;
        EXPECT_NE(after, before) << c.change;
        EXPECT_EQ(cache.Render(&label, request.markup, request.format, request.box).version, after) << c.change;
    }
}

TEST(TextCache, LabelsAreKeptApartAndForgotten)
{
    FontLibrary fonts;
    TextCache cache(fonts);
    int first = 0, second = 0;
    Request request;
    unsigned firstVersion = cache.Render(&first, request.markup, request.format, request.box).version;
    unsigned secondVersion = cache.Render(&second, request.markup, request.format, request.box).version;
    // Versions differ between labels even when their requests are equal, so a version also tells
    // whose layout it is.
    EXPECT_NE(firstVersion, secondVersion);
    EXPECT_EQ(cache.Render(&first, request.markup, request.format, request.box).version, firstVersion);
    EXPECT_EQ(cache.LabelCount(), 2u);
    cache.Forget(&first);
    EXPECT_EQ(cache.LabelCount(), 1u);
    EXPECT_EQ(cache.Rasterize(&first), nullptr);
    // A forgotten label does not get its old number back, so pixels kept under that number cannot
    // pass for current.
    EXPECT_NE(cache.Render(&first, request.markup, request.format, request.box).version, firstVersion);
}

} // namespace
} // namespace platform
