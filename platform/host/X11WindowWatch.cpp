#include "platform/host/X11WindowWatch.h"

#include <SDL_syswm.h>

#include <atomic>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using Sync = int (*)(Display*, Bool);

// Xlib's handler is a plain function: what it needs is kept here, for the one watch there is.
std::atomic<unsigned long> watched{0};
std::atomic<bool> gone{false};
ErrorHandler previous = nullptr;
SetErrorHandler setHandler = nullptr;
Sync sync = nullptr;
Display* watchedDisplay = nullptr;

int OnXError(Display* display, XErrorEvent* error)
{
    if (watched.load() != 0 && error->resourceid == watched.load()) {
        gone.store(true);
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

} // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // SDL has libX11 loaded already; linking it here would load it in headless runs too.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    setHandler = x11 ? reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler")) : nullptr;
    sync = x11 ? reinterpret_cast<Sync>(dlsym(x11, "XSync")) : nullptr;
    if (x11)
        dlclose(x11);
    if (!setHandler || !sync)
        return;
    watchedDisplay = info.info.x11.display;
    gone.store(false);
    watched.store(info.info.x11.window);
    previous = setHandler(OnXError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11WindowWatch::~X11WindowWatch()
{
    if (watched.load() == 0)
        return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    // The errors still on their way (those of destroying a gone window) come to this handler, not to the next.
    sync(watchedDisplay, False);
    setHandler(previous);
    watched.store(0);
}

bool X11WindowWatch::Gone(const SDL_Event& event)
{
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && watched.load() != 0 && x.xdestroywindow.window == watched.load())
            gone.store(true);
    }
    return Gone();
}

bool X11WindowWatch::Gone() const { return gone.load(); }

#else

X11WindowWatch::X11WindowWatch(SDL_Window*) {}
X11WindowWatch::~X11WindowWatch() = default;
bool X11WindowWatch::Gone(const SDL_Event&) { return false; }
bool X11WindowWatch::Gone() const { return false; }

#endif

} // namespace platform
