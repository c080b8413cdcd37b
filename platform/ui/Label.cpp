/*
 * Lays out, measures and draws a text, and maps its links to the screen. Text is laid out in
 * pixels at the current scale, so the measuring methods multiply by the scale on the way in and
 * divide by it on the way out. Drawing and link lookup go through the shared text cache, keyed by
 * this label, while the measuring methods call the layout code directly with the fonts. Layout
 * coordinates run down from the top of the box and screen coordinates run up, hence the flips.
 */
#include "platform/ui/Label.h"

#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TextCache.h"

#include <array>
#include <cmath>
#include <functional>

namespace platform {

namespace {

constexpr std::array<EnumName, 3> HorizontalNames{{{"Left", 0}, {"Center", 1}, {"Right", 2}}};
constexpr std::array<EnumName, 3> VerticalNames{{{"Top", 0}, {"Middle", 1}, {"Bottom", 2}}};

} // namespace

std::span<const EnumName> EnumNames(HorizontalAlignment) { return HorizontalNames; }
std::span<const EnumName> EnumNames(VerticalAlignment) { return VerticalNames; }

void Label::Visit(Fields& f)
{
    Graphic::Visit(f);
    f.Field("text", text);
    f.Field("fontSize", fontSize);
    f.Field("horizontal", horizontal);
    f.Field("vertical", vertical);
    f.Field("lineSpacing", lineSpacing);
    f.Field("richText", richText);
    // Optional: without the text services a label measures as empty, draws nothing and has no links.
    f.Inject("fonts", fonts);
    f.Inject("texts", texts);
    f.Inject("renderer", surfaceRenderer);
}

TextFormat Label::Format(float scale) const
{
    TextFormat format;
    // Whole pixels, and at least 1 however small the scale: 30 units at 0.75 are 22.5, which
    // rounds to 23.
    format.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // The plain colour, without the tint, since Draw applies the tint to the finished pixels.
    format.color = GetColor();
    format.horizontal = horizontal;
    format.vertical = vertical;
    format.lineSpacing = lineSpacing;
    format.markup = richText;
    return format;
}

void Label::Draw(SurfaceRenderer& renderer, const platform::Rect& world, float scale)
{
    if (!texts || text.empty())
        return;
    // The box is rounded, so that a change of a fraction of a pixel need not ask for a new layout.
    const auto& rendered =
        texts->Render(this, text, Format(scale), {std::round(world.width), std::round(world.height)});
    // The pixels are the box's size; only the tint is applied here, so fades cost no rasterisation.
    platform::Rect target{world.x, world.Top() - rendered.layout.size.y, rendered.layout.size.x,
                          rendered.layout.size.y};
    // Pixels the renderer still holds for this label and version are reused; Rasterize runs only
    // when it has none to draw.
    if (!renderer.DrawKept(this, rendered.version, target, Tint()))
        renderer.DrawSurface(this, rendered.version, texts->Rasterize(this).get(), target, Tint());
}

std::size_t Label::ContentHash() const
{
    std::size_t hash = std::hash<std::string>{}(text);
    for (float v : {fontSize, static_cast<float>(horizontal), static_cast<float>(vertical), lineSpacing,
                    static_cast<float>(richText)})
        hash = hash * 1099511628211ull ^ std::hash<float>{}(v);
    return hash;
}

Vec2 Label::PreferredSize()
{
    auto* rect = Rect();
    if (!fonts || !rect)
        return {0, 0};
    float scale = rect->ScaleFactor();
    TextFormat format = Format(scale);
    float width = rect->Size().x * scale;
    // Layout passes ask for this repeatedly, so the result is kept until the text, format or pixel
    // width differs. Anything else that comes to affect the layout has to join this test.
    if (!measured || measured->text != text || measured->format != format || measured->width != width) {
        RichText parsed = ReadRichText(text, richText);
        // The width comes from the text without wrapping, the height from wrapping it at the
        // present width. A text 500 pixels long in a 300 pixel box reports 500 wide and the height
        // its lines take at 300.
        TextLayout unwrapped = LayoutText(parsed, format, {0, 0}, *fonts);
        TextLayout wrapped = LayoutText(parsed, format, {width, 0}, *fonts);
        measured = Measured{text, format, width, {unwrapped.preferredSize.x, wrapped.preferredSize.y}};
    }
    return {measured->size.x / scale, measured->size.y / scale};
}

bool Label::TextFits()
{
    auto* rect = Rect();
    // With nothing to draw or to measure by, nothing can be clipped.
    if (!fonts || !rect || text.empty())
        return true;
    platform::Rect world = rect->WorldRect();
    Vec2 box{std::round(world.width), std::round(world.height)};
    TextFormat format = Format(rect->ScaleFactor());
    // Wrapped to the box's width with no height limit, so the full height can be compared with the
    // box. The width is not checked.
    TextLayout wrapped = LayoutText(ReadRichText(text, richText), format, {box.x, 0}, *fonts);
    // Half a pixel: rounding of the box, not clipping.
    return wrapped.preferredSize.y <= box.y + 0.5f;
}

const TextLayout* Label::CurrentLayout()
{
    auto* rect = Rect();
    if (!texts || !rect)
        return nullptr;
    platform::Rect world = rect->WorldRect();
    // Rounds the box as Draw does, so that links are looked up in the same layout that is drawn.
    return &texts->Render(this, text, Format(rect->ScaleFactor()), {std::round(world.width), std::round(world.height)})
                .layout;
}

float Label::LineWidth(std::string_view line)
{
    auto* rect = Rect();
    if (!fonts || !rect || line.empty())
        return 0;
    float scale = rect->ScaleFactor();
    // Laid out without wrapping at each call and not cached, unlike PreferredSize.
    return LayoutText(ReadRichText(line, richText), Format(scale), {0, 0}, *fonts).preferredSize.x / scale;
}

int Label::LinkAt(Vec2 screenPoint)
{
    const TextLayout* layout = CurrentLayout();
    if (!layout)
        return -1;
    // Rect() needs no test here, as CurrentLayout returns null without one.
    platform::Rect world = Rect()->WorldRect();
    // With the box's top at 150, a touch at height 140 is 10 down in the layout. The touch margin
    // is in canvas units and is scaled to pixels.
    return platform::LinkAt(*layout, {screenPoint.x - world.x, world.Top() - screenPoint.y},
                            LinkTouchUnits * Rect()->ScaleFactor());
}

std::vector<platform::Rect> Label::LinkRects(int index)
{
    const TextLayout* layout = CurrentLayout();
    if (!layout || index < 0 || static_cast<size_t>(index) >= layout->linkRects.size())
        return {};
    platform::Rect world = Rect()->WorldRect();
    std::vector<platform::Rect> rects;
    // The layout gives a rectangle's upper edge, the screen needs its lower one: with the top at
    // 150, an edge 10 down and a height of 20 give 120.
    for (const platform::Rect& r : layout->linkRects[static_cast<size_t>(index)])
        rects.push_back({world.x + r.x, world.Top() - r.y - r.height, r.width, r.height});
    return rects;
}

std::string Label::LinkId(int index)
{
    // Parses the text again instead of using the layout, so it works without the text services or
    // a rectangle.
    RichText parsed = ReadRichText(text, richText);
    if (index < 0 || static_cast<size_t>(index) >= parsed.linkIds.size())
        return {};
    return parsed.linkIds[static_cast<size_t>(index)];
}

void Label::OnDestroy()
{
    // Both keep entries under this label's address. Left behind, they could be taken for those of
    // a new label created at the same address.
    if (texts)
        texts->Forget(this);
    if (surfaceRenderer)
        surfaceRenderer->Forget(this);
}

} // namespace platform
