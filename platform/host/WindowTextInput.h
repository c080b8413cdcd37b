#pragma once

// What the window turns into text entry: the form of the platform's text input over SDL (its text input over the
// field's rectangle in window coordinates, the on-screen keyboard where SDL has one), and the keys of an SDL key
// press that edit text.

#include "platform/textinput/TextInput.h"
#include "platform/ui/TextInputHandler.h"

#include <SDL.h>

#include <optional>

namespace platform {

// `screen` draws the frame at the device's size into `window`, scaled.
TextInput::Form WindowTextInputForm(SDL_Window* window, SDL_Renderer* screen);

std::optional<EditKey> EditKeyOf(const SDL_Keysym& key);

} // namespace platform
