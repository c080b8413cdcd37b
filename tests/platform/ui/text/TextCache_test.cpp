#include "platform/ui/text/TextCache.h"

#include "platform/ui/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

struct Request {
    const char* markup = "Hello <b>world</b>";
    TextFormat format;
    Vec2 box{300, 80};
};

TEST(TextCache, UnchangedTextIsNotRasterisedAgain)
{
    FontLibrary fonts;
    TextCache cache(fonts);
    int label = 0;
    Request request;
    const TextCache::Rendered& first = cache.Render(&label, request.markup, request.format, request.box);
    SDL_Surface* surface = first.surface.get();
    unsigned version = first.version;
    for (int frame = 0; frame < 5; ++frame) {
        const TextCache::Rendered& again = cache.Render(&label, request.markup, request.format, request.box);
        EXPECT_EQ(again.surface.get(), surface);
        EXPECT_EQ(again.version, version);
    }
    EXPECT_EQ(cache.RasterizationCount(), 1u);
}

TEST(TextCache, AnyChangeOfTextSizeColourOrBoxRasterisesOnce)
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
        FontLibrary fonts;
        TextCache cache(fonts);
        int label = 0;
        Request request;
        unsigned before = cache.Render(&label, request.markup, request.format, request.box).version;
        c.apply(request);
        unsigned after = cache.Render(&label, request.markup, request.format, request.box).version;
        cache.Render(&label, request.markup, request.format, request.box);
        EXPECT_NE(after, before) << c.change;
        EXPECT_EQ(cache.RasterizationCount(), 2u) << c.change;
    }
}

TEST(TextCache, LabelsAreKeptApartAndForgotten)
{
    FontLibrary fonts;
    TextCache cache(fonts);
    int first = 0, second = 0;
    Request request;
    cache.Render(&first, request.markup, request.format, request.box);
    cache.Render(&second, request.markup, request.format, request.box);
    cache.Render(&first, request.markup, request.format, request.box);
    EXPECT_EQ(cache.RasterizationCount(), 2u);
    EXPECT_EQ(cache.LabelCount(), 2u);
    cache.Forget(&first);
    EXPECT_EQ(cache.LabelCount(), 1u);
    cache.Render(&first, request.markup, request.format, request.box);
    EXPECT_EQ(cache.RasterizationCount(), 3u);
}

} // namespace
} // namespace platform
