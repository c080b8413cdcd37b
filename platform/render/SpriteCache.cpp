/*
 * Turns picture names into surfaces of 32-bit ARGB pixels, decoding a file when its pixels are
 * first asked for and answering later requests from a map keyed by name. An entry may hold a size
 * without pixels (after PixelRect or ReleasePixels), both (after Surface), or a lasting checker
 * for a file that could not be read. Surface and PixelRect both resolve names through PathOf, so a
 * folder has to be added before the first request that uses it.
 */
#include "platform/render/SpriteCache.h"

#include "platform/log/Log.h"
#include "platform/render/ImageLibrary.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

namespace platform {

namespace {

SDL_Surface* Checker()
{
    // With cells of 8 pixels, x = 8, y = 0 gives the sum 1 and magenta, while x = 8, y = 8 gives 2
    // and black.
    constexpr int Size = 32, Cell = 8;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < Size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < Size; ++x)
            row[x] = ((x / Cell + y / Cell) % 2) ? 0xFFFF00FFu : 0xFF000000u;
    }
    return surface;
}

// A PNG file's width and height from its header, without decoding it; empty when the file starts otherwise.
std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& path)
{
    constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, Signature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // PNG stores numbers high byte first, so the bytes 0, 0, 1, 0 read as 256.
    auto bigEndian = [&header](int at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
               std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
    };
    // The width follows the 8-byte signature and the first chunk's 4-byte length and 4-byte type.
    std::uint32_t width = bigEndian(16), height = bigEndian(20);
    constexpr std::uint32_t Largest = 1u << 30;
    if (width == 0 || height == 0 || width > Largest || height > Largest)
        return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

SpriteCache::SpriteCache(std::filesystem::path root) : assetsRoot(std::move(root)) {}

void SpriteCache::AddFolder(const std::string& name, std::filesystem::path folder)
{
    folders[name] = std::move(folder);
}

std::filesystem::path SpriteCache::PathOf(const std::string& file) const
{
    // The first colon splits the name, so "a:b.png" is the leaf "b.png" in folder "a"; a second
    // colon makes the leaf invalid.
    auto colon = file.find(':');
    if (colon == std::string::npos)
        return assetsRoot / file;
    auto folder = folders.find(file.substr(0, colon));
    std::string leaf = file.substr(colon + 1);
    if (folder == folders.end() || leaf.empty() || leaf == "." || leaf == ".." ||
        leaf.find_first_of("/\\:") != std::string::npos || leaf.find('\0') != std::string::npos)
        return {};
    return folder->second / leaf;
}

SpriteCache::~SpriteCache()
{
    for (auto& [file, picture] : pictures)
        SDL_FreeSurface(picture.surface);
}

SDL_Surface* SpriteCache::Surface(const std::string& file)
{
    // A first request creates the entry here, and one that PixelRect made or ReleasePixels emptied
    // is filled in place.
    Picture& picture = pictures[file];
    if (picture.surface)
        return picture.surface;
    ++decodes;
    std::filesystem::path where = PathOf(file);
    std::string path = where.empty() ? file : where.string();
    std::string why = where.empty() ? "no such picture folder, or not a plain file name" : "";
    const ImageLibrary* image = where.empty() ? nullptr : OpenImageLibrary(&why);
    SDL_Surface* loaded = image ? image->Load(path.c_str()) : nullptr;
    if (loaded) {
        // One fixed format lets the renderer's halving read each pixel as a single ARGB word.
        picture.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!picture.surface) {
        Log::Error("Cannot read the picture " + path + ": " + (image ? IMG_GetError() : why));
        picture.surface = Checker();
        picture.unreadable = true;
    }
    // The decoded size replaces one read from the header; for an unreadable file it is the
    // checker's 32 by 32.
    picture.width = picture.surface->w;
    picture.height = picture.surface->h;
    return picture.surface;
}

Rect SpriteCache::PixelRect(const SpriteRef& sprite)
{
    if (sprite.rect)
        return *sprite.rect;
    // The size alone is read from the file's header: a picture that is laid out but never drawn (a gallery
    // panel off screen) is not decoded for it.
    if (!pictures.count(sprite.file)) {
        // A file without a usable PNG header goes through a full decode instead, which settles its
        // size or its checker.
        std::filesystem::path where = PathOf(sprite.file);
        if (auto size = where.empty() ? std::nullopt : ReadPngSize(where))
            pictures[sprite.file] = {nullptr, size->first, size->second, false};
        else
            Surface(sprite.file);
    }
    const Picture& picture = pictures.at(sprite.file);
    return {0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)};
}

void SpriteCache::ReleasePixels(const std::string& file)
{
    auto found = pictures.find(file);
    if (found == pictures.end() || found->second.unreadable)
        return;
    // The surface may already be null here, which SDL_FreeSurface accepts.
    SDL_FreeSurface(found->second.surface);
    found->second.surface = nullptr;
}

void SpriteCache::Forget(const std::string& file)
{
    auto found = pictures.find(file);
    if (found == pictures.end() || found->second.unreadable)
        return;
    SDL_FreeSurface(found->second.surface);
    pictures.erase(found);
}

} // namespace platform
