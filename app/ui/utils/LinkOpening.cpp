#include "app/ui/utils/LinkOpening.h"

#include "app/ui/windows/WindowsManager.h"
#include "platform/log/Log.h"
#include "platform/opener/ContentOpener.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"

#include <string>

namespace CoreV2::UI::Utils {

void OpenLink(platform::Component& owner, platform::ContentOpener* opener, WindowsManager* windows,
              std::string_view url)
{
    platform::Engine& engine = owner.GetEngine();
    auto say = engine.Dispatcher().OnUiThreadWhileAlive(owner, [windows] {
        if (windows)
            windows->ShowUniversalMessage(NoBrowserKey);
    });
    if (!opener) {
        platform::Log::Error("No way to open links: " + std::string(url) + " stays closed.");
        say();
        return;
    }
    // The opener has logged the cause already.
    opener->OpenUrl(url, [say](const std::string&) { say(); });
}

} // namespace CoreV2::UI::Utils
