/*
 * Chooses how a sprite or plain colour fills the object's rectangle, and hashes the settings that
 * affect the result. Draw receives pixels, while the corner radius is in canvas units and the
 * border in sprite pixels, so the scale has to reach each of them in its own way.
 */
#include "platform/ui/Image.h"

#include "platform/render/SpriteCache.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Fields.h"

#include <array>
#include <functional>

namespace platform {

namespace {
constexpr std::array<EnumName, 3> ImageTypeNames{{{"Simple", 0}, {"Sliced", 1}, {"Rounded", 2}}};
} // namespace

std::span<const EnumName> EnumNames(ImageType) { return ImageTypeNames; }

void Image::Visit(Fields& f)
{
    Graphic::Visit(f);
    f.Field("sprite", sprite);
    f.Field("imageType", type);
    f.Field("cornerRadius", cornerRadius);
    // `border` holds four insets in a Rect, with right and top in its width and height. They pass
    // through two vectors and are written back, so values that the visitor changes take effect.
    Vec2 leftBottom{border.x, border.y}, rightTop{border.width, border.height};
    f.Field("borderLeftBottom", leftBottom);
    f.Field("borderRightTop", rightTop);
    border = {leftBottom.x, leftBottom.y, rightTop.x, rightTop.y};
    f.Field("preserveAspect", preserveAspect);
    // Optional: without it a sprite that names no rectangle of its file has no size.
    f.Inject("sprites", sprites);
}

platform::Rect Image::SpritePixelRect() const
{
    if (sprite.IsEmpty())
        return {};
    // An explicit rectangle needs no cache; only a sprite without one is looked up.
    if (sprite.rect)
        return *sprite.rect;
    return sprites ? sprites->PixelRect(sprite) : platform::Rect{};
}

std::size_t Image::ContentHash() const
{
    std::size_t hash = std::hash<std::string>{}(sprite.file);
    // Multiplying before each mix makes the order count, so swapping two border values changes the
    // hash. A new setting that alters the pixels must be mixed in too, or the frame may not be
    // redrawn.
    auto mix = [&hash](float v) { hash = hash * 1099511628211ull ^ std::hash<float>{}(v); };
    if (sprite.rect) {
        mix(sprite.rect->x);
        mix(sprite.rect->y);
        mix(sprite.rect->width);
        mix(sprite.rect->height);
    }
    mix(static_cast<float>(type));
    mix(cornerRadius);
    mix(border.x);
    mix(border.y);
    mix(border.width);
    mix(border.height);
    mix(preserveAspect ? 1.f : 0.f);
    return hash;
}

void Image::Draw(SurfaceRenderer& renderer, const platform::Rect& world, float scale)
{
    Color drawn = DrawColor();
    switch (type) {
    case ImageType::Rounded: renderer.FillRoundedRect(world, cornerRadius * scale, drawn); return;
    case ImageType::Sliced: renderer.DrawSlicedSprite(sprite, border, scale, world, drawn); return;
    case ImageType::Simple: break;
    }
    platform::Rect target = world;
    if (preserveAspect && !sprite.IsEmpty()) {
        platform::Rect px = renderer.Sprites().PixelRect(sprite);
        // A picture without a size would divide by zero below, so it keeps the whole rectangle.
        if (px.width > 0 && px.height > 0) {
            // The smaller ratio fits both sides. A 200 by 100 sprite in a 300 by 300 box has
            // ratios 1.5 and 3, so it is drawn 300 by 150, with 75 left below and above.
            float fit = std::min(world.width / px.width, world.height / px.height);
            target = {world.x + (world.width - px.width * fit) / 2, world.y + (world.height - px.height * fit) / 2,
                      px.width * fit, px.height * fit};
        }
    }
    renderer.DrawSprite(sprite, target, drawn);
}

} // namespace platform
