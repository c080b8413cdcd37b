#include "app/ui/windows/BackKeyReceiver.h"

#include "app/ui/windows/BaseScreenController.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace CoreV2::UI {

namespace {

// The page's own controller, as the windows manager initialises it: the first IBasePage on the object.
BaseScreenController* ScreenOn(platform::GameObject& object)
{
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        platform::Component& component = object.ComponentAt(i);
        if (dynamic_cast<IBasePage*>(&component)) {
            auto* screen = dynamic_cast<BaseScreenController*>(&component);
            return screen && screen->IsActiveAndEnabled() ? screen : nullptr;
        }
    }
    return nullptr;
}

} // namespace

BaseScreenController* FindBackKeyReceiver(const WindowsManager& windows, platform::UiSystem* ui)
{
    const auto& stack = windows.PagesStack();
    platform::GameObject* top = stack.empty() ? nullptr : windows.OpenedPage(stack.back());
    if (top && !top->ActiveInHierarchy())
        top = nullptr;
    if (ui) {
        auto opened = windows.OpenedPages();
        auto isPage = [&opened](platform::GameObject* object) {
            return std::any_of(opened.begin(), opened.end(),
                               [object](const auto& page) { return page.second == object; });
        };
        auto drawn = ui->ObjectsInDrawOrder();
        for (auto object = drawn.rbegin(); object != drawn.rend() && *object != top; ++object) {
            if (BaseScreenController* screen = ScreenOn(**object); screen && !isPage(*object))
                return screen;
        }
    }
    return top ? ScreenOn(*top) : nullptr;
}

} // namespace CoreV2::UI
