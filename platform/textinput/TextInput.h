#pragma once

// The platform's text entry for the field that has the focus: Start asks for text over the field's rectangle
// (screen pixels, y up), Stop ends it. A window's form turns on SDL's text input there (its input method's
// composition window follows the rectangle) and, on a phone, SDL raises the on-screen keyboard with it and pans the
// view to keep the rectangle visible; the text itself arrives through the event system. Without a window form
// (headless) the request is only kept, for scripts and tests to look at. UI thread only.

#include "platform/math/Vec2.h"

#include <functional>

namespace platform {

class TextInput {
public:
    struct Form {
        std::function<void(const Rect& area)> start;
        std::function<void()> stop;
        // Whether a keyboard on the screen shows now; false where there is none.
        std::function<bool()> keyboardShown;
    };

    void Start(const Rect& area);
    void Stop();
    bool IsActive() const { return active; }
    // The rectangle of the latest Start.
    const Rect& Area() const { return area; }
    bool ScreenKeyboardShown() const;

    // The window loop's form while a window is open; an empty form goes back to keeping requests only. A request
    // that stands carries over to the new form.
    void SetWindowForm(Form value);

private:
    Form form;
    bool active = false;
    Rect area;
};

} // namespace platform
