#pragma once

// The app's task as the phone's launcher sees it. MoveToBack sends the app to the background, as an app does when
// the back key is pressed on its first page: in a window, the window minimises, and the desktop's focus change
// reports the move to the ad network's app-state notifier (and its return, when the window is brought back); in a
// headless run there is no window, so the move is logged and reported to the notifier at once, and the script's
// `app foreground` brings the app back. UI thread only.

#include <functional>

namespace platform {

class AppTask {
public:
    // `withoutWindow` reports the move where there is no window to minimise.
    explicit AppTask(std::function<void()> withoutWindow);

    void MoveToBack();
    // The window loop's form while a window is open; null goes back to the one given at construction.
    void SetWindowForm(std::function<void()> minimise);

private:
    std::function<void()> withoutWindow;
    std::function<void()> minimiseWindow;
};

} // namespace platform
