#include "platform/ui/text/TextCache.h"

namespace platform {

TextCache::TextCache(FontLibrary& library) : fonts(library), rasterizer(library) {}

const TextCache::Rendered& TextCache::Render(const void* label, std::string_view markup, const TextFormat& format,
                                             Vec2 box)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    auto [found, added] = entries.try_emplace(label);
    Rendered& entry = found->second;
    if (!added && entry.markup == markup && entry.format == format && entry.box == box)
        return entry;
    entry.markup = std::string(markup);
    entry.format = format;
    entry.box = box;
    entry.text = ReadRichText(markup, format.markup);
    entry.layout = LayoutText(entry.text, format, box, fonts);
    entry.version = ++layouts;
    return entry;
}

TextRasterizer::Surface TextCache::Rasterize(const void* label)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    auto found = entries.find(label);
    if (found == entries.end())
        return nullptr;
    ++rasterizations;
    return rasterizer.Rasterize(found->second.layout);
}

void TextCache::Forget(const void* label)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    entries.erase(label);
}

} // namespace platform
