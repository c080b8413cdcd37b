#include "app/ui/windows/BaseScreenView.h"

#include "app/ads/AdsManager.h"
#include "app/core/SoundsManager.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/runtime/Fields.h"

namespace CoreV2::UI {

void BaseScreenView::Visit(platform::Fields& f)
{
    f.Field("withBanner", withBanner);
    f.Inject("windowsManager", windowsManager);
    f.Inject("soundsManager", soundsManager);
    f.Inject("adsManager", adsManager);
}

void BaseScreenView::Start() { isStartPassed = true; }

} // namespace CoreV2::UI
