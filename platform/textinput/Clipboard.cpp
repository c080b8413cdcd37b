#include "platform/textinput/Clipboard.h"

#include "platform/log/Log.h"

#include <SDL.h>

namespace platform {

Clipboard::Clipboard(Form f) : form(f) {}

std::string Clipboard::Text() const
{
    if (form == Form::Memory)
        return kept;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {};
    char* text = SDL_GetClipboardText();
    std::string value = text ? text : "";
    SDL_free(text);
    return value;
}

void Clipboard::SetText(const std::string& value)
{
    if (form == Form::Memory) {
        kept = value;
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(value.c_str()) != 0)
        Log::Warning(std::string("The text could not be put on the clipboard: ") + SDL_GetError());
}

} // namespace platform
