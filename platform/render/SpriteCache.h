#pragma once

// Loads the PNG files of the assets once and keeps their pixels. A file that cannot be read is reported once, as
// an error entry, and shows as a magenta-and-black checker of the same role, so the fault is visible on screen.

#include "platform/math/Vec2.h"
#include "platform/scene/SpriteRef.h"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace platform {

class SpriteCache {
public:
    explicit SpriteCache(std::filesystem::path assetsRoot);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The whole picture of the file; never null.
    SDL_Surface* Surface(const std::string& file);
    // The sprite's rectangle in its picture's pixels, y downward from the top-left.
    Rect PixelRect(const SpriteRef& sprite);

private:
    std::filesystem::path assetsRoot;
    std::map<std::string, SDL_Surface*> surfaces;
};

} // namespace platform
