#pragma once

// What the desktop window's events mean to the app-state notifier: the app goes to the background when its window
// is minimised or hidden, and comes back when it is restored or shown again. Focus moving to another window is
// neither: the app is still on screen, as a phone app is under a notification shade. Each move is reported once.
// Holds no SDL state; the window loop feeds it the event ids.

#include "platform/ads/admob/AdTypes.h"

#include <cstdint>
#include <optional>

namespace platform {

class WindowAppState {
public:
    // The move that the window event `windowEvent` (an SDL_WINDOWEVENT_* id) makes, if any.
    std::optional<admob::AppState> OnWindowEvent(std::uint8_t windowEvent);

private:
    bool away = false;
};

} // namespace platform
