#pragma once

// Tells when another X client destroyed the window (`xdotool windowclose`, a desktop's "destroy" or a crashed
// window manager): SDL does not, and Xlib's default error handler would end the process at SDL's next call on the
// gone window, before anything is saved. While the watch lives, X errors about the window mean that it is gone, and
// its DestroyNotify says so too; the loop then ends the run as a close does. Does nothing under other video drivers.
// UI thread; one watch at a time (Xlib's error handler is one for the process). It goes after the window and
// before the video subsystem, so that the errors of destroying a gone window reach it.

#include <SDL.h>

namespace platform {

class X11WindowWatch {
public:
    explicit X11WindowWatch(SDL_Window* window);
    ~X11WindowWatch();
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    // Looks at one event (raw window-system events reach it once the watch is made); then whether the window is gone.
    bool Gone(const SDL_Event& event);
    bool Gone() const;
};

} // namespace platform
