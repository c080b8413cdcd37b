#include "app/ui/utils/UIPageController.h"

#include "app/ui/utils/UIPage.h"
#include "platform/log/Log.h"

#include <string>

namespace CoreV2::UI {

platform::Weak<UIPage> UIPageController::activeNow;

UIPageController::UIPageController(int maxCount) : maxCountShowed(maxCount) {}

void UIPageController::Show(UIPage& show)
{
    // NOTE: a negative threshold, which a scene cannot give, would otherwise trim an empty list.
    if (!showed.empty() && static_cast<long long>(showed.size()) > maxCountShowed) {
        platform::Weak<UIPage> newest = showed.back();
        showed.assign({newest});
    }
    showed.emplace_back(&show);
    activeNow = &show;
}

void UIPageController::Hide()
{
    if (showed.size() < 2) {
        platform::Log::Warning("UIPageController cannot hide the newest page: it has " + std::to_string(showed.size()) +
                               " shown, and needs one to drop and one to show.");
        return;
    }
    showed.pop_back();
    activeNow = showed.back();
}

std::vector<UIPage*> UIPageController::Showed() const
{
    std::vector<UIPage*> pages;
    for (auto& page : showed)
        pages.push_back(page.Get());
    return pages;
}

} // namespace CoreV2::UI
