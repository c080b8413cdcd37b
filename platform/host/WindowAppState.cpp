#include "platform/host/WindowAppState.h"

#include <SDL.h>

namespace platform {

std::optional<admob::AppState> WindowAppState::OnWindowEvent(std::uint8_t windowEvent)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        if (away)
            return std::nullopt;
        away = true;
        return admob::AppState::Background;
    // NOTE: a window minimised while maximised comes back maximised, without a restore event.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // The first show is the window opening, not a return.
        if (!away)
            return std::nullopt;
        away = false;
        return admob::AppState::Foreground;
    default: return std::nullopt;
    }
}

} // namespace platform
