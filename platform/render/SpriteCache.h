#pragma once

// Loads the PNG files of the assets once and keeps their pixels, and their sizes for good; a size asked for
// before the pixels is read from the file's header, without decoding it. A file that cannot be read is reported
// once, as an error entry, and shows as a magenta-and-black checker of the same role, so the fault is visible on
// screen. A renderer that has copied a picture into a texture of its own releases the pixels
// here, so that a picture on screen is held once, not twice; its size stays known without decoding it again, until
// the file is forgotten.
// DecodeCount tells how often a file was read and decoded, so a caller can see that a page shown again hits only.
// A file named "<folder>:<leaf>" is read from a folder given with AddFolder instead, `leaf` a plain file name (no
// separator, not "." or ".."), so a name made elsewhere never reaches outside that folder.

#include "platform/math/Vec2.h"
#include "platform/runtime/SpriteRef.h"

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

    // The whole picture of the file; never null. Valid until ReleasePixels for the file; asked for again after
    // that, the file is decoded again.
    SDL_Surface* Surface(const std::string& file);
    // The sprite's rectangle in its picture's pixels, y downward from the top-left.
    Rect PixelRect(const SpriteRef& sprite);
    // Frees the file's pixels, for a caller that keeps a copy of them; the checker of an unreadable file stays.
    void ReleasePixels(const std::string& file);
    // Frees the file's pixels and its size too, for a file that may not be shown again (a thumbnail scrolled far
    // away); asked for again, it is read again. An unreadable file stays, so it is reported only once.
    void Forget(const std::string& file);
    // Pictures outside the assets, such as those the app keeps in its data folder, named "<name>:<leaf>".
    void AddFolder(const std::string& name, std::filesystem::path folder);
    // Files read and decoded since the cache was made, an unreadable one included; a hit adds nothing.
    unsigned DecodeCount() const { return decodes; }

private:
    struct Picture {
        SDL_Surface* surface = nullptr; // null once released
        int width = 0;
        int height = 0;
        bool unreadable = false;
    };
    // Empty when the name is not allowed.
    std::filesystem::path PathOf(const std::string& file) const;

    std::filesystem::path assetsRoot;
    std::map<std::string, std::filesystem::path> folders;
    std::map<std::string, Picture> pictures;
    unsigned decodes = 0;
};

} // namespace platform
