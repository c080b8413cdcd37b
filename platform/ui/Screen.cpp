/*
 * Process-wide screen size and safe area, answered from one static record that starts at 540 by
 * 960 until Set replaces all three values together.
 */
#include "platform/ui/Screen.h"

namespace platform {

namespace {

struct ScreenState {
    int width = 540;
    int height = 960;
    Rect safeArea{0, 0, 540, 960};
};

ScreenState state;

} // namespace

int Screen::Width() { return state.width; }
int Screen::Height() { return state.height; }
Rect Screen::SafeArea() { return state.safeArea; }

void Screen::Set(int width, int height, Rect safeArea)
{
    state.width = width;
    state.height = height;
    state.safeArea = safeArea;
}

} // namespace platform
