#pragma once

// Draws into a pixel surface with SDL's software renderer, in screen pixels with y up (it flips to the surface's
// y-down rows itself). The same pixels serve headless screenshots and the window, which only shows the surface,
// so both look alike. Textures made from text are kept per label until it is forgotten. Those made from pictures are
// kept while the budget holds them; past it, the ones not drawn in the last redraw go, least recently drawn first,
// so a list that shows thousands of thumbnails as it scrolls holds about one screenful. A whole picture drawn at
// half its size or less is drawn from a copy halved once or more (a box filter, so it does not alias), which holds
// a fraction of the pixels. The surface is made when it is first drawn or read, since a headless run draws only for
// screenshots. UI thread.

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/render/SpriteCache.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class SurfaceRenderer {
public:
    // Bytes of picture textures kept though not drawn in the last redraw: the pages a user goes back and forth
    // between redraw without decoding again.
    static constexpr std::size_t KeptSpriteBytes = std::size_t{4} << 20;

    SurfaceRenderer(int width, int height, SpriteCache& sprites);
    ~SurfaceRenderer();
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    SDL_Surface* Target() const;
    SpriteCache& Sprites() { return sprites; }
    // What the picture textures kept now hold.
    std::size_t SpriteBytes() const { return spriteBytes; }

    // Starts a redraw.
    void Clear(Color color);
    // Only what lies inside `clip` is drawn until the clip is reset with an empty value.
    void SetClip(std::optional<Rect> clip);
    void FillRect(const Rect& rect, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void DrawSprite(const SpriteRef& sprite, const Rect& rect, Color tint);
    // Nine pieces: the corners keep their size, the edges and the middle stretch. `border` is left, bottom,
    // right, top in the picture's pixels; `scale` converts them to screen pixels.
    void DrawSlicedSprite(const SpriteRef& sprite, const Rect& border, float scale, const Rect& rect, Color tint);
    // Draws what `owner` (text) showed at `version` from the texture kept for it, at the rectangle's top-left in
    // the texture's own size; false, drawing nothing, when there is none for that version.
    bool DrawKept(const void* owner, unsigned version, const Rect& rect, Color tint);
    // Copies `pixels` into the texture kept for `owner` at `version`, replacing the one of another version, and
    // draws it; the caller may free the surface then.
    void DrawSurface(const void* owner, unsigned version, SDL_Surface* pixels, const Rect& rect, Color tint);
    void Forget(const void* owner);

    // Writes the surface as a PNG; false with an error entry when it cannot.
    bool SavePng(const std::string& path) const;

private:
    // Makes the surface and its renderer the first time.
    void Ready() const;
    SDL_FRect ToSdl(const Rect& rect) const;
    // `level` halvings of the file's picture.
    SDL_Texture* SpriteTexture(const std::string& file, int level);
    void EvictSprites();
    SDL_Texture* CornerTexture(int radius);
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, Color tint);

    SpriteCache& sprites;
    int width;
    int height;
    mutable SDL_Surface* surface = nullptr;
    mutable SDL_Renderer* renderer = nullptr;
    struct KeptSprite {
        SDL_Texture* texture;
        std::size_t bytes;
        std::uint64_t lastDrawn;
    };
    // By file and level.
    std::map<std::pair<std::string, int>, KeptSprite> spriteTextures;
    std::size_t spriteBytes = 0;
    std::uint64_t redraws = 0;
    std::map<int, SDL_Texture*> cornerTextures;
    struct OwnedTexture {
        unsigned version;
        SDL_Texture* texture;
        int width;
        int height;
    };
    std::map<const void*, OwnedTexture> ownedTextures;
};

} // namespace platform
