#pragma once

// Keeps, per label, what the label last drew: the markup, format and box it asked for and their layout. Asking
// again with the same three returns the kept result without parsing or laying out, so a label whose text, size and
// colour did not change costs nothing per frame. The pixels are not kept here: Rasterize makes them for a renderer
// that copies them into a texture of its own and asks again only when the version changed, so a text on screen is
// held once, not twice. UI thread only; the font library must outlive the cache.

#include "platform/base/ThreadChecker.h"
#include "platform/math/Vec2.h"
#include "platform/ui/text/TextFormat.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextRasterizer.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class FontLibrary;

class TextCache {
public:
    struct Rendered {
        std::string markup;
        TextFormat format;
        Vec2 box;
        RichText text;
        TextLayout layout;
        // Different for every layout, so a texture made from its pixels knows when to be made again.
        unsigned version = 0;
    };

    explicit TextCache(FontLibrary& fonts);

    // `label` is any key unique to the label while it lives; its address will do. The result stays valid until
    // the next Render or Forget for the same label.
    const Rendered& Render(const void* label, std::string_view markup, const TextFormat& format, Vec2 box);
    // The pixels of what Render last gave for `label`, drawn anew; null for a label never rendered, or when SDL
    // could not allocate them (logged).
    [[nodiscard]] TextRasterizer::Surface Rasterize(const void* label);
    // For a label that is destroyed, so its layout goes with it.
    void Forget(const void* label);

    unsigned RasterizationCount() const { return rasterizations; }
    size_t LabelCount() const { return entries.size(); }

private:
    ThreadChecker uiThread;
    FontLibrary& fonts;
    TextRasterizer rasterizer;
    std::unordered_map<const void*, Rendered> entries;
    unsigned layouts = 0;
    unsigned rasterizations = 0;
};

} // namespace platform
