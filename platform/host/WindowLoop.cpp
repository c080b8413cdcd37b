#include "platform/host/WindowLoop.h"

#include "platform/ads/AdNetworks.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Time.h"
#include "platform/host/DataFolderLock.h"
#include "platform/host/PlatformServices.h"
#include "platform/host/WindowAppState.h"
#include "platform/host/WindowTextInput.h"
#include "platform/host/X11WindowWatch.h"
#include "platform/log/Log.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/task/AppTask.h"
#include "platform/task/QuitRequest.h"
#include "platform/textinput/TextInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#endif

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

namespace platform {

namespace {

// SDL gives window points with y down; the UI wants surface pixels with y up.
Vec2 ToScreen(int x, int y) { return {static_cast<float>(x), static_cast<float>(Screen::Height() - y)}; }

// Longer pauses (a dragged window, a debugger) count as one ordinary frame, not as a jump in time.
constexpr double MaxFrameSeconds = 0.25;

// After this many frames that drew nothing new the page counts as still: the loop then sleeps until an event comes
// or a job is due, but never longer than IdleWaitSeconds, so what counts time in Update or arrives from another
// thread still runs, only a little later.
constexpr int FramesBeforeStill = 3;
constexpr double IdleWaitSeconds = 0.25;

// Sleeps until input may have come, or for `milliseconds`. Under X11 it waits on the display's connection itself:
// SDL_WaitEventTimeout wakes its wait by sending an event to the window, which after the desktop destroyed the
// window is an X error that ends the process once SDL closes its displays.
void WaitForInput(SDL_Window* window, int milliseconds)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        // The pump reads all the connection has buffered, so nothing already received waits in Xlib's queue.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return;
        pollfd connection{ConnectionNumber(info.info.x11.display), POLLIN, 0};
        poll(&connection, 1, milliseconds);
        return;
    }
#endif
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

// Unscaled seconds until a job waits no more.
double SecondsToNextJob(Engine& engine)
{
    double scaled = engine.Jobs().SecondsToNextDue(Time::TimeSinceStart());
    return Time::TimeScale() > 0 ? scaled / Time::TimeScale() : IdleWaitSeconds;
}

} // namespace

int RunWindowLoop(Engine& engine, const PlatformServices& services, DataFolderLock& lock)
{
    UiSystem& ui = services.ui;
    EventSystem& events = services.events;
    SurfaceRenderer& renderer = services.renderer;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "modshelf: cannot open a window: " << SDL_GetError() << "\n";
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("Modshelf", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, renderer.Width(),
                                          renderer.Height(), SDL_WINDOW_RESIZABLE);
    // The frame is drawn in software already: a software window renderer on the window's own framebuffer spares
    // loading a GL driver (tens of megabytes) just to copy it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* screen = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!screen) {
        std::cerr << "modshelf: cannot open a window: " << SDL_GetError() << "\n";
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 2;
    }
    // Mouse positions then arrive in the device's pixels, whatever the window's size.
    SDL_RenderSetLogicalSize(screen, renderer.Width(), renderer.Height());
    SDL_Texture* frame = SDL_CreateTexture(screen, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           renderer.Width(), renderer.Height());
    // A window of another size than the device's gets the frame filtered, not blocky.
    if (frame)
        SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    // The window is sent a frame only when the picture changed or the desktop lost what it showed: a still page
    // costs no copying, scaling or presenting.
    bool changed = false;
    // Removed when this returns: a frame run after it would otherwise write to a `changed` that is gone.
    FrameStageHandle drawing = engine.AddFrameStage(
        FrameStage::Render, [&ui, &renderer, &changed] { changed = ui.Render(renderer) || changed; });
    // Minimised, the window reports the move to the background below.
    services.task.SetWindowForm([window] { SDL_MinimizeWindow(window); });
    // SDL starts text input with the video subsystem; here it runs only while a field has the focus. Compositions
    // longer than SDL's 32 bytes come whole.
    SDL_StopTextInput();
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    services.textInput.SetWindowForm(WindowTextInputForm(window, screen));

    // The device closes while nothing sounds; a press opens it, so the click of the tap it starts is not late.
    AudioSystem& audio = services.audio;

    // A real finger's double tap: its second tap lands a frame or a few after the first changed the page.
    events.SetDoubleTapGuard(0.3);
    lock.Listen();
    std::optional<X11WindowWatch> watch(std::in_place, window);

    Uint64 last = SDL_GetPerformanceCounter();
    double frameSeconds = 1.0 / 60.0;
    bool running = true;
    int stillFrames = 0;
    WindowAppState appState;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (watch->Gone(e))
                running = false;
            switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    events.PointerDown(ToScreen(e.button.x, e.button.y));
                    audio.PrepareForSound();
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    events.PointerUp(ToScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: events.PointerMove(ToScreen(e.motion.x, e.motion.y)); break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                float logicalX = 0, logicalY = 0;
                SDL_RenderWindowToLogical(screen, x, y, &logicalX, &logicalY);
                events.Scroll({logicalX, static_cast<float>(Screen::Height()) - logicalY},
                              {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    changed = true;
                if (auto move = appState.OnWindowEvent(e.window.event))
                    services.ads.Admob().NotifyAppState(*move);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    events.KeyDown(Key::Back);
                else if (auto edit = EditKeyOf(e.key.keysym))
                    events.EditKeyDown(*edit);
                break;
            case SDL_TEXTINPUT: events.TextInput(e.text.text); break;
            case SDL_TEXTEDITING: events.TextComposition(e.edit.text); break;
            case SDL_TEXTEDITING_EXT:
                events.TextComposition(e.editExt.text ? e.editExt.text : "");
                SDL_free(e.editExt.text);
                break;
            default: break;
            }
        }
        if (QuitSignal() != 0 || watch->Gone())
            break;
        if (lock.TakeShowRequest()) {
            SDL_RestoreWindow(window);
            SDL_RaiseWindow(window);
            Log::Info("A second launch on this data folder brought the window to the front.");
        }
        engine.RunFrame(frameSeconds);

        stillFrames = changed ? 0 : stillFrames + 1;
        if (changed) {
            SDL_UpdateTexture(frame, nullptr, renderer.Target()->pixels, renderer.Target()->pitch);
            SDL_SetRenderDrawColor(screen, 0, 0, 0, 255);
            SDL_RenderClear(screen);
            SDL_RenderCopy(screen, frame, nullptr, nullptr);
            SDL_RenderPresent(screen);
            changed = false;
        }

        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        double pause = 1.0 / 60.0 - elapsed;
        bool still = stillFrames >= FramesBeforeStill;
        // Closing waits for the mixer's thread to drain (tens of milliseconds): on a still page no frame is late.
        if (still)
            audio.CloseWhenIdle();
        if (still)
            pause = std::max(pause, std::min(IdleWaitSeconds, SecondsToNextJob(engine)));
        if (pause > 0) {
            // A still page wakes at once for an event (left queued for the next frame); a moving one keeps its pace.
            if (still)
                WaitForInput(window, static_cast<int>(std::ceil(pause * 1000.0)));
            else
                SDL_Delay(static_cast<Uint32>(pause * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        }
        last = now;
        frameSeconds = std::min(elapsed, MaxFrameSeconds);
    }
    services.task.SetWindowForm(nullptr);
    services.textInput.SetWindowForm({});
    if (watch->Gone())
        Log::Info("The window was destroyed from outside; the run ends as when it is closed.");
    SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(screen);
    SDL_DestroyWindow(window);
    watch.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return QuitSignal() != 0 ? QuitStatus(QuitSignal()) : 0;
}

} // namespace platform
