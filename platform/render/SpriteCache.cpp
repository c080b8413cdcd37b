#include "platform/render/SpriteCache.h"

#include "platform/log/Log.h"
#include "platform/render/ImageLibrary.h"

namespace platform {

namespace {

SDL_Surface* Checker()
{
    constexpr int Size = 32, Cell = 8;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < Size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < Size; ++x)
            row[x] = ((x / Cell + y / Cell) % 2) ? 0xFFFF00FFu : 0xFF000000u;
    }
    return surface;
}

} // namespace

SpriteCache::SpriteCache(std::filesystem::path root) : assetsRoot(std::move(root)) {}

SpriteCache::~SpriteCache()
{
    for (auto& [file, surface] : surfaces)
        SDL_FreeSurface(surface);
}

SDL_Surface* SpriteCache::Surface(const std::string& file)
{
    if (auto found = surfaces.find(file); found != surfaces.end())
        return found->second;
    std::string path = (assetsRoot / file).string();
    std::string why;
    const ImageLibrary* image = OpenImageLibrary(&why);
    SDL_Surface* loaded = image ? image->Load(path.c_str()) : nullptr;
    SDL_Surface* surface = nullptr;
    if (loaded) {
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!surface) {
        Log::Error("Cannot read the picture " + path + ": " + (image ? IMG_GetError() : why));
        surface = Checker();
    }
    surfaces[file] = surface;
    return surface;
}

Rect SpriteCache::PixelRect(const SpriteRef& sprite)
{
    if (sprite.rect)
        return *sprite.rect;
    SDL_Surface* surface = Surface(sprite.file);
    return {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
}

} // namespace platform
