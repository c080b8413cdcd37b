/*
 * Keeps one flag for the back key: Press sets it, BeginFrame and TakeKeyDown clear it, and
 * repeated presses in a frame count once.
 */
#include "platform/ui/Input.h"

namespace platform {

namespace {
bool backDown = false;
} // namespace

bool Input::GetKeyDown(Key key) { return key == Key::Back && backDown; }

bool Input::TakeKeyDown(Key key)
{
    bool down = GetKeyDown(key);
    if (key == Key::Back)
        backDown = false;
    return down;
}

void Input::BeginFrame() { backDown = false; }
void Input::Press(Key key)
{
    if (key == Key::Back)
        backDown = true;
}

} // namespace platform
