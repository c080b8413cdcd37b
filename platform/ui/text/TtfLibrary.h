#pragma once

// SDL2_ttf, opened on first use rather than linked (see platform/util/SharedLibrary.h): with FreeType, HarfBuzz
// and GLib behind it, it would be loaded at every start, while the first text is measured only once a label lays
// out. Only the calls the text code makes are bound.

#include <SDL_ttf.h>

#include <string>

namespace platform {

struct TtfLibrary {
    decltype(&TTF_Init) Init;
    decltype(&TTF_Quit) Quit;
    decltype(&TTF_OpenFontRW) OpenFontRW;
    decltype(&TTF_CloseFont) CloseFont;
    decltype(&TTF_SetFontStyle) SetFontStyle;
    decltype(&TTF_FontAscent) FontAscent;
    decltype(&TTF_FontDescent) FontDescent;
    decltype(&TTF_FontLineSkip) FontLineSkip;
    decltype(&TTF_SizeUTF8) SizeUTF8;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;
};

// The library, opened by the first call in the process (from any thread; later calls wait for it and get the same
// answer); null when it cannot be opened, with `error` (when given) saying why. TTF_Init is left to the caller.
const TtfLibrary* OpenTtfLibrary(std::string* error = nullptr);

} // namespace platform
