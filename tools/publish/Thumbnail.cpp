/*
 * Decodes pictures and makes PNG thumbnails in memory, with SDL surfaces and the SDL2_image
 * functions that OpenImageLibrary gives. CheckPicture stops after decoding; MakeThumbnail goes on
 * to convert, scale down if needed and encode. The encoder writes to an SDL stream whose callbacks
 * fill a Sink. Surfaces are held by unique_ptr, so an early return frees them.
 */
#include "tools/publish/Thumbnail.h"

#include "platform/render/ImageLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

platform::Error Failed(std::string cause)
{
    return platform::Error{platform::ErrorKind::Invalid, "Cannot make a thumbnail", "", std::move(cause)};
}

platform::Result<Surface> Load(std::span<const unsigned char> picture)
{
    std::string why;
    const platform::ImageLibrary* images = platform::OpenImageLibrary(&why);
    if (!images)
        return Failed("SDL2_image cannot be opened: " + why);
    SDL_RWops* source = SDL_RWFromConstMem(picture.data(), static_cast<int>(picture.size()));
    // The 1 makes LoadRW close the stream. The stream reads the caller's memory in place, so
    // `picture` must stay valid during the load.
    Surface loaded(source ? images->LoadRW(source, 1) : nullptr, SDL_FreeSurface);
    if (!loaded)
        return Failed(std::string("the picture cannot be read: ") + SDL_GetError());
    return loaded;
}

// An SDL stream that collects what is written to it.
struct Sink {
    std::vector<unsigned char> bytes;
    size_t at = 0;
};

Sink& SinkOf(SDL_RWops* stream) { return *static_cast<Sink*>(stream->hidden.unknown.data1); }

size_t Write(SDL_RWops* stream, const void* data, size_t size, size_t count)
{
    Sink& sink = SinkOf(stream);
    size_t total = size * count;
    // Grows only when the write passes the end: with 10 bytes held and `at` 8, writing 4 gives 12
    // bytes, the first two of them overwriting old ones.
    if (sink.bytes.size() < sink.at + total)
        sink.bytes.resize(sink.at + total);
    std::memcpy(sink.bytes.data() + sink.at, data, total);
    sink.at += total;
    // SDL expects the number of objects written, not of bytes.
    return count;
}

Sint64 Seek(SDL_RWops* stream, Sint64 offset, int whence)
{
    Sink& sink = SinkOf(stream);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.at)
                                          : static_cast<Sint64>(sink.bytes.size());
    if (base + offset < 0)
        return -1;
    // A place past the end is allowed; the next write then fills the gap with zeros through
    // resize.
    sink.at = static_cast<size_t>(base + offset);
    return base + offset;
}

platform::Result<std::vector<unsigned char>> EncodePng(SDL_Surface* surface)
{
    std::string why;
    const platform::ImageLibrary* images = platform::OpenImageLibrary(&why);
    if (!images)
        return Failed("SDL2_image cannot be opened: " + why);
    Sink sink;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream)
        return Failed(SDL_GetError());
    // The sink lives on this function's stack, so the stream may not be used after it returns.
    stream->hidden.unknown.data1 = &sink;
    stream->size = [](SDL_RWops* s) { return static_cast<Sint64>(SinkOf(s).bytes.size()); };
    stream->seek = Seek;
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = Write;
    // Frees only the stream; the collected bytes stay in the sink.
    stream->close = [](SDL_RWops* s) {
        SDL_FreeRW(s);
        return 0;
    };
    // The 1 makes SavePNGRW close the stream, which runs the close callback above, so it is not
    // freed again here.
    if (images->SavePNGRW(surface, stream, 1) != 0)
        return Failed(std::string("the PNG cannot be written: ") + SDL_GetError());
    // A member of a local is not moved by itself on return; without std::move the bytes would be
    // copied.
    return std::move(sink.bytes);
}

} // namespace

platform::Status CheckPicture(std::span<const unsigned char> picture)
{
    auto loaded = Load(picture);
    if (!loaded)
        return loaded.GetError();
    return {};
}

platform::Result<std::vector<unsigned char>> MakeThumbnail(std::span<const unsigned char> picture, int width)
{
    auto loaded = Load(picture);
    if (!loaded)
        return loaded.GetError();
    // SDL_SoftStretchLinear needs two 32-bit surfaces of the same format, so the source is
    // converted to the one `scaled` is created with.
    Surface source(SDL_ConvertSurfaceFormat(loaded.Value().get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!source)
        return Failed(SDL_GetError());
    // A picture that is narrow enough keeps its size and is never enlarged.
    if (source->w <= width)
        return EncodePng(source.get());
    // Adding half the width rounds to the nearest: 1000x335 at width 100 gives (33500 + 500) /
    // 1000 = 34. A very flat 5000x10 would give 0, which max raises to 1. long long keeps the
    // product from overflowing an int.
    int height = std::max(1, static_cast<int>((static_cast<long long>(source->h) * width + source->w / 2) / source->w));
    Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!scaled || SDL_SoftStretchLinear(source.get(), nullptr, scaled.get(), nullptr) != 0)
        return Failed(SDL_GetError());
    return EncodePng(scaled.get());
}
