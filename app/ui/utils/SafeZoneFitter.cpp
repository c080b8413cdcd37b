#include "app/ui/utils/SafeZoneFitter.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <stdexcept>

namespace CoreV2::UI::Utils {

void SafeZoneFitter::Awake()
{
    auto* rect = Owner().GetComponent<platform::RectTransform>();
    if (!rect)
        throw std::logic_error("The safe zone fitter on " + Owner().Path() + " needs a rect transform.");
    auto width = static_cast<float>(platform::Screen::Width());
    auto height = static_cast<float>(platform::Screen::Height());
    if (width <= 0 || height <= 0)
        return;
    platform::Rect safe = platform::Screen::SafeArea();
    rect->anchorMin = {safe.x / width, safe.y / height};
    rect->anchorMax = {(safe.x + safe.width) / width, (safe.y + safe.height) / height};
}

} // namespace CoreV2::UI::Utils
