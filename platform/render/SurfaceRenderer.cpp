/*
 * Draws fills, rounded rectangles, sprites and callers' own pixels into one surface in memory
 * through SDL's software renderer. Callers give rectangles with y upward from the bottom, and
 * ToSdl turns them over for SDL. Clear starts a redraw: it advances the count that SpriteTexture
 * stamps on the textures it returns, and EvictSprites judges by that stamp which ones are idle.
 * Sprite textures are built from the sprite cache's pixels, which are then released, while
 * DrawSurface keeps one texture for each owner, with a version, for DrawKept to draw again.
 */
#include "platform/render/SurfaceRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/ImageLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Past this many halvings a picture is smaller than any sprite is drawn.
constexpr int MaxLevel = 6;

// How often a picture of `size` pixels a side can be halved and still cover `drawn`.
int Halvings(float size, float drawn)
{
    // For a size of 256 drawn at 60, the halves 128 and 64 still cover it and 32 does not, so the
    // level is 2. A drawn size of zero gives level 0.
    int level = 0;
    while (level < MaxLevel && drawn > 0 && static_cast<float>(static_cast<int>(size) >> (level + 1)) >= drawn)
        ++level;
    return level;
}

// Half the size, each pixel the mean of up to four; colour weighted by alpha (straight alpha), so a transparent
// pixel's colour does not bleed into an edge. Null when SDL cannot allocate it.
SDL_Surface* Halved(SDL_Surface* source)
{
    // An odd side rounds down, so of 5 columns the last is left out. A side of 1 stays 1, and the
    // clamps below then read its one row or column twice.
    const int w = std::max(1, source->w / 2), h = std::max(1, source->h / 2);
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!half)
        return nullptr;
    auto row = [](SDL_Surface* surface, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    };
    for (int y = 0; y < h; ++y) {
        const Uint32* rows[2] = {row(source, std::min(2 * y, source->h - 1)),
                                 row(source, std::min(2 * y + 1, source->h - 1))};
        Uint32* out = row(half, y);
        for (int x = 0; x < w; ++x) {
            const int columns[2] = {std::min(2 * x, source->w - 1), std::min(2 * x + 1, source->w - 1)};
            Uint32 alpha = 0, red = 0, green = 0, blue = 0;
            for (const Uint32* r : rows) {
                for (int c : columns) {
                    Uint32 p = r[c], a = p >> 24;
                    alpha += a;
                    red += ((p >> 16) & 0xFF) * a;
                    green += ((p >> 8) & 0xFF) * a;
                    blue += (p & 0xFF) * a;
                }
            }
            // One opaque red pixel among three transparent ones gives alpha (255 + 2) / 4 = 64 and
            // red (65025 + 127) / 255 = 255: still full red, only fainter. Four transparent pixels
            // are handled apart, as the colour sums would be divided by zero.
            out[x] = alpha == 0 ? 0
                                : ((alpha + 2) / 4) << 24 | ((red + alpha / 2) / alpha) << 16 |
                                      ((green + alpha / 2) / alpha) << 8 | (blue + alpha / 2) / alpha;
        }
    }
    return half;
}

} // namespace

SurfaceRenderer::SurfaceRenderer(int w, int h, SpriteCache& s) : sprites(s), width(w), height(h) {}

// The surface and its renderer are made on first use, so an object that never draws holds no
// pixels. CornerTexture, SpriteTexture and Copy use the renderer directly and count on their
// caller having called this.
void SurfaceRenderer::Ready() const
{
    if (surface)
        return;
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SDL_Surface* SurfaceRenderer::Target() const
{
    Ready();
    return surface;
}

SurfaceRenderer::~SurfaceRenderer()
{
    // Textures go before the renderer they belong to, since destroying a renderer frees its
    // textures as well, and the renderer goes before the surface it draws into.
    for (auto& [key, kept] : spriteTextures)
        SDL_DestroyTexture(kept.texture);
    for (auto& [radius, texture] : cornerTextures)
        SDL_DestroyTexture(texture);
    for (auto& [owner, owned] : ownedTextures)
        SDL_DestroyTexture(owned.texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (surface)
        SDL_FreeSurface(surface);
}

SDL_FRect SurfaceRenderer::ToSdl(const Rect& rect) const
{
    // On a surface 600 high, a rectangle at y = 10 with height 20 has its upper edge at 600 - 10 -
    // 20 = 570 in SDL's downward y.
    return {rect.x, static_cast<float>(height) - rect.y - rect.height, rect.width, rect.height};
}

void SurfaceRenderer::Clear(Color color)
{
    Ready();
    // Counted before the eviction, so that textures stamped during the redraw just finished are
    // exactly one behind and stay.
    ++redraws;
    EvictSprites();
    // A clip left over from the previous redraw would otherwise cut off what is drawn in this one.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderClear(renderer);
}

void SurfaceRenderer::SetClip(std::optional<Rect> clip)
{
    Ready();
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // Edges are rounded outward: from x = 10.4 with width 5.2 the clip runs from 10 to 16, 6
    // pixels wide, so partly covered pixels are still drawn.
    SDL_FRect f = ToSdl(*clip);
    // Whole pixels that the clip covers; an empty clip hides everything.
    SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
               static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
               static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
    // An empty clip becomes one pixel outside the surface, so nothing drawn under it shows.
    if (r.w <= 0 || r.h <= 0)
        r = {-1, -1, 1, 1};
    SDL_RenderSetClipRect(renderer, &r);
}

void SurfaceRenderer::FillRect(const Rect& rect, Color color)
{
    Ready();
    // Empty sizes occur in normal use: a rectangle 20 wide with corners of radius 10 leaves
    // FillRoundedRect a middle band of width 0.
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    SDL_FRect r = ToSdl(rect);
    // An opaque fill needs no blending, and SDL then fills whole rows at memory speed.
    bool opaque = color.A8() == 255;
    if (opaque)
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderFillRectF(renderer, &r);
    // Put back at once, because a later translucent fill does not set the blend mode itself.
    if (opaque)
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SurfaceRenderer::CornerTexture(int radius)
{
    // The disc is white and takes its colour when drawn, so one texture for each radius serves all
    // colours. It is kept until destruction.
    if (auto found = cornerTextures.find(radius); found != cornerTextures.end())
        return found->second;
    // A white quarter disc, its centre at the bottom-right, with an anti-aliased rim.
    SDL_Surface* corner = SDL_CreateRGBSurfaceWithFormat(0, radius, radius, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < radius; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(corner->pixels) + y * corner->pitch);
        for (int x = 0; x < radius; ++x) {
            float dx = static_cast<float>(radius) - (static_cast<float>(x) + 0.5f);
            float dy = static_cast<float>(radius) - (static_cast<float>(y) + 0.5f);
            // Coverage falls from 1 to 0 over one pixel across the rim, and a pixel centre exactly
            // on it gets half. At radius 8, the pixel x = 0, y = 7 lies about 7.52 from the
            // centre, so its coverage is 0.98 and its alpha 251.
            float coverage = std::clamp(static_cast<float>(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            auto alpha = static_cast<Uint32>(coverage * 255.f + 0.5f);
            row[x] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, corner);
    SDL_FreeSurface(corner);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    cornerTextures[radius] = texture;
    return texture;
}

void SurfaceRenderer::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, Color tint)
{
    // The tint stays on the texture after a draw, so it is set before each copy; a cached texture
    // would otherwise show the previous caller's colour.
    SDL_SetTextureColorMod(texture, tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(texture, tint.A8());
    SDL_RenderCopyF(renderer, texture, source, &target);
}

void SurfaceRenderer::FillRoundedRect(const Rect& rect, float radius, Color color)
{
    Ready();
    // The radius is held to half the shorter side and rounded to whole pixels, as it is also the
    // key of the corner texture. A 40 by 10 rectangle with radius 8 gets r = 5.
    int r = static_cast<int>(std::lround(std::min({radius, rect.width / 2, rect.height / 2})));
    if (r <= 0) {
        FillRect(rect, color);
        return;
    }
    if (color.a <= 0)
        return;
    float rf = static_cast<float>(r);
    // Three bands that do not overlap, so a translucent colour blends once everywhere.
    FillRect({rect.x + rf, rect.y, rect.width - 2 * rf, rect.height}, color);
    // The side bands leave out the corner squares. When r is half the height they have no height,
    // and FillRect skips them.
    FillRect({rect.x, rect.y + rf, rf, rect.height - 2 * rf}, color);
    FillRect({rect.Right() - rf, rect.y + rf, rf, rect.height - 2 * rf}, color);
    SDL_Texture* corner = CornerTexture(r);
    SDL_SetTextureColorMod(corner, color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(corner, color.A8());
    SDL_FRect box = ToSdl(rect);
    // These positions have y downward, so the first is the upper left corner, which the texture
    // shows as it is; the other three mirror it.
    const struct {
        float x, y;
        int flip;
    } corners[] = {
        {box.x, box.y, SDL_FLIP_NONE},
        {box.x + box.w - rf, box.y, SDL_FLIP_HORIZONTAL},
        {box.x, box.y + box.h - rf, SDL_FLIP_VERTICAL},
        {box.x + box.w - rf, box.y + box.h - rf, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
    };
    for (auto& c : corners) {
        SDL_FRect target{c.x, c.y, rf, rf};
        SDL_RenderCopyExF(renderer, corner, nullptr, &target, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
    }
}

SDL_Texture* SurfaceRenderer::SpriteTexture(const std::string& file, int level)
{
    // Each level is a texture of its own, so a file drawn at two sizes may hold two.
    auto key = std::make_pair(file, level);
    if (auto found = spriteTextures.find(key); found != spriteTextures.end()) {
        found->second.lastDrawn = redraws;
        return found->second.texture;
    }
    SDL_Surface* pixels = sprites.Surface(file);
    SDL_Surface* halved = nullptr;
    // The first surface belongs to the sprite cache and is not freed here; each halved copy is,
    // once the next is made from it. A halving that fails leaves null, which ends the loop and
    // leads to the error below.
    for (int step = 0; step < level && pixels; ++step) {
        SDL_Surface* half = Halved(pixels);
        if (halved)
            SDL_FreeSurface(halved);
        halved = pixels = half;
    }
    SDL_Texture* texture = pixels ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
    // Taken while the pixels still exist, as they may be the halved copy freed next. At 4 bytes a
    // pixel, a 64 by 64 copy counts 16384.
    std::size_t bytes = pixels ? static_cast<std::size_t>(pixels->w) * static_cast<std::size_t>(pixels->h) * 4 : 0;
    if (halved)
        SDL_FreeSurface(halved);
    // Nothing is stored on failure, so the next draw of the sprite tries again.
    if (!texture) {
        Log::Error("Cannot draw the picture " + file + " (" + SDL_GetError() + ").");
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    spriteTextures[key] = {texture, bytes, redraws};
    spriteBytes += bytes;
    // The texture holds its own copy of the pixels: the decoded picture would only double them.
    sprites.ReleasePixels(file);
    return texture;
}

void SurfaceRenderer::EvictSprites()
{
    if (spriteBytes <= KeptSpriteBytes)
        return;
    // Iterators can be collected and erased one by one, because erasing from a std::map leaves the
    // others valid.
    std::vector<std::map<std::pair<std::string, int>, KeptSprite>::iterator> idle;
    // With redraws at 10, a texture stamped 9 was drawn in the redraw just finished and stays,
    // even over the limit, so that a page in view does not rebuild its textures each time. One
    // stamped 8 is idle.
    for (auto kept = spriteTextures.begin(); kept != spriteTextures.end(); ++kept) {
        if (kept->second.lastDrawn + 1 < redraws)
            idle.push_back(kept);
    }
    std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastDrawn < b->second.lastDrawn; });
    for (auto kept : idle) {
        if (spriteBytes <= KeptSpriteBytes)
            break;
        // Copied, because the erase below destroys the key it comes from.
        std::string file = kept->first.first;
        SDL_DestroyTexture(kept->second.texture);
        spriteBytes -= kept->second.bytes;
        spriteTextures.erase(kept);
        // Keys sort by file and then level, so this finds the lowest level left for the file. The
        // sprite cache drops the picture's size only when no level remains.
        auto sibling = spriteTextures.lower_bound({file, 0});
        if (sibling == spriteTextures.end() || sibling->first.first != file)
            sprites.Forget(file);
    }
}

// The direction that shrinks less sets the level: a 256 by 256 picture drawn at 60 by 120 could be
// halved twice across but only once down, so it uses level 1 and keeps its detail.
void SurfaceRenderer::DrawSprite(const SpriteRef& sprite, const Rect& rect, Color tint)
{
    Ready();
    if (sprite.IsEmpty()) {
        FillRect(rect, tint);
        return;
    }
    Rect px = sprites.PixelRect(sprite);
    SDL_FRect target = ToSdl(rect);
    // Only a whole picture has halved copies: a piece of an atlas would take its neighbours' pixels in.
    int level = sprite.rect ? 0 : std::min(Halvings(px.width, target.w), Halvings(px.height, target.h));
    SDL_Rect source{static_cast<int>(px.x), static_cast<int>(px.y), static_cast<int>(px.width),
                    static_cast<int>(px.height)};
    // The source rectangle is in full-size pixels and fits level 0 only; a halved copy is drawn
    // whole.
    if (SDL_Texture* texture = SpriteTexture(sprite.file, level))
        Copy(texture, level == 0 ? &source : nullptr, target, tint);
}

// The border holds four insets rather than a rectangle: x is the left one, y the bottom, width the
// right and height the top, in picture pixels. Corners are scaled by `scale` alone, while the
// edges and the middle stretch to fill the rest.
void SurfaceRenderer::DrawSlicedSprite(const SpriteRef& sprite, const Rect& border, float scale, const Rect& rect,
                                       Color tint)
{
    Ready();
    if (sprite.IsEmpty()) {
        FillRect(rect, tint);
        return;
    }
    Rect px = sprites.PixelRect(sprite);
    // Always the full-size texture, since the insets are measured in its pixels.
    SDL_Texture* texture = SpriteTexture(sprite.file, 0);
    if (!texture)
        return;
    SDL_FRect box = ToSdl(rect);
    // Columns and rows in the picture (y down) and on the surface.
    float sx[4] = {px.x, px.x + border.x, px.Right() - border.width, px.Right()};
    float sy[4] = {px.y, px.y + border.height, px.Top() - border.y, px.Top()};
    // For a picture 30 wide with insets of 10, scale 2 and a box 100 wide, the cuts at 0, 10, 20
    // and 30 land at 0, 20, 80 and 100 from the box's left edge.
    float dx[4] = {box.x, box.x + border.x * scale, box.x + box.w - border.width * scale, box.x + box.w};
    float dy[4] = {box.y, box.y + border.height * scale, box.y + box.h - border.y * scale, box.y + box.h};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SDL_Rect source{static_cast<int>(sx[column]), static_cast<int>(sy[row]),
                            static_cast<int>(sx[column + 1] - sx[column]), static_cast<int>(sy[row + 1] - sy[row])};
            SDL_FRect target{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            // An inset of zero gives an empty slice, which is skipped.
            if (source.w > 0 && source.h > 0 && target.w > 0 && target.h > 0)
                Copy(texture, &source, target, tint);
        }
    }
}

// False means that no texture of this version is held and nothing was drawn; the caller then
// supplies the pixels through DrawSurface.
bool SurfaceRenderer::DrawKept(const void* owner, unsigned version, const Rect& rect, Color tint)
{
    Ready();
    auto found = ownedTextures.find(owner);
    if (found == ownedTextures.end() || found->second.version != version)
        return false;
    // Whole pixels and the texture's own size let SDL copy rows without scaling them.
    SDL_FRect target = ToSdl(rect);
    const OwnedTexture& owned = found->second;
    // Only the position of `rect` is used, rounded, so 10.4 becomes 10 and 20.6 becomes 21; its
    // size does not scale the picture.
    target = {std::round(target.x), std::round(target.y), static_cast<float>(owned.width),
              static_cast<float>(owned.height)};
    Copy(owned.texture, nullptr, target, tint);
    return true;
}

void SurfaceRenderer::DrawSurface(const void* owner, unsigned version, SDL_Surface* pixels, const Rect& rect,
                                  Color tint)
{
    Ready();
    if (!pixels)
        return;
    // The owner's earlier texture is destroyed first, because storing the new entry would only
    // overwrite its pointer.
    Forget(owner);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    if (!texture)
        return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ownedTextures.insert_or_assign(owner, OwnedTexture{version, texture, pixels->w, pixels->h});
    // Drawn by the same path as later redraws, so the picture does not shift between its first
    // draw and the next.
    DrawKept(owner, version, rect, tint);
}

// Textures are found by the owner's address alone, so an owner that goes away has to be forgotten
// before another takes its address; with an equal version, the old picture would be drawn for the
// new owner.
void SurfaceRenderer::Forget(const void* owner)
{
    if (auto found = ownedTextures.find(owner); found != ownedTextures.end()) {
        SDL_DestroyTexture(found->second.texture);
        ownedTextures.erase(found);
    }
}

bool SurfaceRenderer::SavePng(const std::string& path) const
{
    // Makes the surface if nothing was drawn yet, so there is one to save.
    Ready();
    std::string why;
    const ImageLibrary* image = OpenImageLibrary(&why);
    if (!image || image->SavePNG(surface, path.c_str()) != 0) {
        Log::Error("Cannot write the screenshot " + path + ": " + (image ? IMG_GetError() : why));
        return false;
    }
    return true;
}

} // namespace platform
