#include "platform/host/WindowTextInput.h"

#include "platform/ui/Screen.h"

#include <cmath>

namespace platform {

TextInput::Form WindowTextInputForm(SDL_Window* window, SDL_Renderer* screen)
{
    TextInput::Form form;
    form.start = [screen](const Rect& area) {
        // Screen pixels with y up, to the window's points with y down, through the letterboxed scaling.
        int left = 0, top = 0, right = 0, bottom = 0;
        SDL_RenderLogicalToWindow(screen, area.x, static_cast<float>(Screen::Height()) - area.Top(), &left, &top);
        SDL_RenderLogicalToWindow(screen, area.Right(), static_cast<float>(Screen::Height()) - area.y, &right, &bottom);
        SDL_Rect rect{left, top, right - left, bottom - top};
        // Before the start, so that a phone's keyboard opens knowing what it must not cover.
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    };
    form.stop = [] { SDL_StopTextInput(); };
    form.keyboardShown = [window] { return SDL_HasScreenKeyboardSupport() && SDL_IsScreenKeyboardShown(window); };
    return form;
}

std::optional<EditKey> EditKeyOf(const SDL_Keysym& key)
{
    bool control = (key.mod & KMOD_CTRL) != 0;
    switch (key.sym) {
    case SDLK_BACKSPACE: return EditKey::Backspace;
    case SDLK_DELETE: return EditKey::Delete;
    case SDLK_LEFT: return EditKey::Left;
    case SDLK_RIGHT: return EditKey::Right;
    case SDLK_HOME: return EditKey::Home;
    case SDLK_END: return EditKey::End;
    case SDLK_a: return control ? std::optional(EditKey::SelectAll) : std::nullopt;
    case SDLK_c: return control ? std::optional(EditKey::Copy) : std::nullopt;
    case SDLK_x: return control ? std::optional(EditKey::Cut) : std::nullopt;
    case SDLK_v: return control ? std::optional(EditKey::Paste) : std::nullopt;
    case SDLK_PASTE: return EditKey::Paste;
    default: return std::nullopt;
    }
}

} // namespace platform
