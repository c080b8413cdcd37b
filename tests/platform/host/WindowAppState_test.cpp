#include "platform/host/WindowAppState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

using admob::AppState;

TEST(WindowAppState, OnlyLeavingTheScreenAndComingBackAreMoves)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> events;
        std::vector<std::optional<AppState>> moves;
    };
    const auto B = AppState::Background;
    const auto F = AppState::Foreground;
    const Case cases[] = {
        {"the window opening", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED}, {std::nullopt, std::nullopt}},
        {"a click on another window and back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {std::nullopt, std::nullopt}},
        {"minimised and restored",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {std::nullopt, B, F, std::nullopt}},
        {"hidden and shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, {B, F}},
        {"minimised, which hides it too, then shown and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED},
         {B, std::nullopt, F, std::nullopt}},
        {"minimised while maximised, back maximised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, {B, F}},
        {"a restore from maximised is no return",
         {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED},
         {std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowAppState state;
        std::vector<std::optional<AppState>> moves;
        for (std::uint8_t event : c.events)
            moves.push_back(state.OnWindowEvent(event));
        EXPECT_EQ(moves, c.moves);
    }
}

} // namespace
} // namespace platform
