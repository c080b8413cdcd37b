#pragma once

// Opens a web address with the system's browser for a screen, and says so when it cannot: the address refused, no
// browser started, or the one started gave up. The user then reads the message "No browser could be opened" over
// the page on top instead of a tap that did nothing. The opener may learn of the failure on a thread of its own;
// the message is shown on the UI thread, and not at all once `owner` is gone. UI thread only.

#include <string_view>

class WindowsManager;

namespace platform {
class Component;
class ContentOpener;
} // namespace platform

namespace CoreV2::UI::Utils {

inline constexpr const char* NoBrowserKey = "msg_no_browser";

// `opener` null: nothing can open, which is logged and said as a failure is. `windows` null: the failure is only
// logged.
void OpenLink(platform::Component& owner, platform::ContentOpener* opener, WindowsManager* windows,
              std::string_view url);

} // namespace CoreV2::UI::Utils
