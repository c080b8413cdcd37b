#pragma once

// Which screen a back key press goes to: the one the user sees on top. That is the controller of the page on top of
// the windows manager's stack, unless a screen that is not a page (the loading screen) is drawn above it; a page
// that is not active, or whose root carries no active screen controller (the saving popup), takes none. Without the
// UI system's draw order only the page on top of the stack is asked. UI thread only.

class WindowsManager;

namespace platform {
class UiSystem;
}

namespace CoreV2::UI {

class BaseScreenController;

BaseScreenController* FindBackKeyReceiver(const WindowsManager& windows, platform::UiSystem* ui);

} // namespace CoreV2::UI
