#pragma once

// Draws a picture, a plain colour, or a panel: `Simple` stretches the sprite (or fills with the colour when there
// is none), `Sliced` keeps the sprite's borders and stretches its middle, `Rounded` fills a rounded rectangle of the
// colour. With `preserveAspect` a simple sprite keeps its proportions inside the rectangle.

#include "platform/runtime/Fields.h"
#include "platform/runtime/SpriteRef.h"
#include "platform/ui/Graphic.h"

#include <span>

namespace platform {

class SpriteCache;

enum class ImageType { Simple, Sliced, Rounded };
std::span<const EnumName> EnumNames(ImageType);

class Image : public Graphic {
public:
    void Visit(Fields& f) override;
    void Draw(SurfaceRenderer& renderer, const platform::Rect& world, float scale) override;
    std::size_t ContentHash() const override;

    const SpriteRef& Sprite() const { return sprite; }
    void SetSprite(SpriteRef value) { sprite = std::move(value); }
    // The sprite's rectangle in its picture's pixels; empty when there is no sprite.
    platform::Rect SpritePixelRect() const;

    ImageType type = ImageType::Simple;
    // In canvas units.
    float cornerRadius = 0;
    // Left, bottom, right, top, in the sprite's pixels.
    platform::Rect border;
    bool preserveAspect = false;

private:
    SpriteCache* sprites = nullptr;
    SpriteRef sprite;
};

} // namespace platform
