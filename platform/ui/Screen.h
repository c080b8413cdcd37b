#pragma once

// The device's screen in pixels and its safe area (the part not covered by notches and system bars; origin at the
// bottom left). Static because app code asks from anywhere, as it asks the phone; the host sets it from the window
// or, headless, from the device profile. UI thread only.

#include "platform/math/Vec2.h"

namespace platform {

class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();

    static void Set(int width, int height, Rect safeArea);
};

} // namespace platform
