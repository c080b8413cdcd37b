#pragma once

// SDL2_image, opened on first use rather than linked (see platform/util/SharedLibrary.h): with the PNG, JPEG, TIFF
// and WebP codecs behind it, it would be loaded at every start, while the first picture is read only once a page
// draws. Only the calls the renderer, the picture cache and the publishing tool's thumbnails make are bound.

#include <SDL_image.h>

#include <string>

namespace platform {

struct ImageLibrary {
    decltype(&IMG_Load) Load;
    decltype(&IMG_SavePNG) SavePNG;
    decltype(&IMG_Load_RW) LoadRW;
    decltype(&IMG_SavePNG_RW) SavePNGRW;
};

// The library, opened and started for PNG (IMG_Init) by the first call in the process, from any thread; later
// calls wait for it and get the same answer. Null when it cannot be opened, with `error` (when given) saying why.
const ImageLibrary* OpenImageLibrary(std::string* error = nullptr);

} // namespace platform
