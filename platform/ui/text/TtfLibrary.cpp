/*
 * Looks up the SDL2_ttf calls by name at run time and hands them out as one table of function
 * pointers.
 */
#include "platform/ui/text/TtfLibrary.h"

#include "platform/util/SharedLibrary.h"

namespace platform {

namespace {

OpenedLibrary<TtfLibrary> Open()
{
    SharedLibrary shared(MODSHELF_TTF_SONAME);
    TtfLibrary t{};
    // The chain stops at the first name that fails, and a table is returned only when the whole
    // chain held, so callers need not test single pointers.
    bool bound = shared.IsOpen() && shared.Bind(t.Init, "TTF_Init") && shared.Bind(t.Quit, "TTF_Quit") &&
                 shared.Bind(t.OpenFontRW, "TTF_OpenFontRW") && shared.Bind(t.CloseFont, "TTF_CloseFont") &&
                 shared.Bind(t.SetFontStyle, "TTF_SetFontStyle") && shared.Bind(t.FontAscent, "TTF_FontAscent") &&
                 shared.Bind(t.FontDescent, "TTF_FontDescent") && shared.Bind(t.FontLineSkip, "TTF_FontLineSkip") &&
                 shared.Bind(t.SizeUTF8, "TTF_SizeUTF8") && shared.Bind(t.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
    if (!bound)
        return {std::nullopt, shared.Error()};
    return {t, {}};
}

} // namespace

const TtfLibrary* OpenTtfLibrary(std::string* error) { return OpenOnce<TtfLibrary>(Open, error); }

} // namespace platform
