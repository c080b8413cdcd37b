// The least a headless SDL app does before its first frame: start SDL's video, make a software renderer on a
// 540x960 surface (as platform/render/SurfaceRenderer does), clear it, present it and quit. bench/startup.sh times
// this process beside modshelf's start-up to tell the app's own cost from what SDL and the loader cost anyway.
#include <SDL.h>

#include <cstdio>

int main(int, char**)
{
    // Run under SDL_VIDEODRIVER=dummy, so no display is needed; the signal hint matches the app's start-up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "BareSdlPresent: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "BareSdlPresent: %s\n", SDL_GetError());
        return 2;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}
