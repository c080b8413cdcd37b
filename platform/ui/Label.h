#pragma once

// Rich text in its rectangle: wrapping at the rectangle's width, aligned by `horizontal` and `vertical`, in
// DejaVu Sans at `fontSize` canvas units, in the graphic's colour unless the markup says otherwise (<b>, <color>,
// <size>, <link>). The text is laid out and rasterised again only when its text, size, colour or box changes;
// tints (pressed looks, fades) are applied when drawing. It reports its preferred size for content-size fitting
// (unwrapped width, height when wrapped at the current width), measured again only when its text, format or width
// changed, since layout asks every frame; and it finds the link a tap means.

#include "platform/runtime/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/text/TextFormat.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FontLibrary;
class TextCache;
struct TextLayout;

std::span<const EnumName> EnumNames(HorizontalAlignment);
std::span<const EnumName> EnumNames(VerticalAlignment);

class Label : public Graphic, public ILayoutElement {
public:
    void Visit(Fields& f) override;
    void Draw(SurfaceRenderer& renderer, const platform::Rect& world, float scale) override;
    std::size_t ContentHash() const override;
    Vec2 PreferredSize() override;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // True when the whole text shows in the box as laid out now: wrapped at its width, no taller than its height
    // (a word wider than the box is broken, not cut). Templates and translations are checked with it.
    bool TextFits();

    // The least side, in canvas units, over which a link takes taps: a thumb's 48 dp, at 3 units per dp (1080
    // units across a 360 dp phone). A link of small text takes taps beyond what it draws (TextLayout.h's LinkAt).
    static constexpr float LinkTouchUnits = 144;

    // How wide `text` is set on one line in this label's format, in canvas units; 0 without the text services.
    // A field places its caret with it.
    float LineWidth(std::string_view text);

    // The index of the link a tap at a screen point means, or -1.
    int LinkAt(Vec2 screenPoint);
    // The id of a link by index; empty when there is no such link.
    std::string LinkId(int index);
    // Where a link is drawn, in screen pixels: a rectangle per line it is on; empty when there is no such link.
    std::vector<platform::Rect> LinkRects(int index);

    float fontSize = 36;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    float lineSpacing = 1;
    // False shows the text as it is, tags and all: for text that a person typed.
    bool richText = true;

protected:
    void OnDestroy() override;

private:
    TextFormat Format(float scale) const;
    // The text as laid out in the box now; null without a text cache or a rectangle.
    const TextLayout* CurrentLayout();

    // What PreferredSize last measured, in pixels, and for what.
    struct Measured {
        std::string text;
        TextFormat format;
        float width = 0;
        Vec2 size;
    };

    FontLibrary* fonts = nullptr;
    TextCache* texts = nullptr;
    // The renderer that keeps this label's drawn surfaces until it is destroyed.
    SurfaceRenderer* surfaceRenderer = nullptr;
    std::string text;
    std::optional<Measured> measured;
};

} // namespace platform
