#include "app/ui/screens/ConsentScreen/ConsentScreenView.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace CoreV2::UI::ConsentScreen {

void ConsentScreenView::Visit(platform::Fields& f)
{
    BaseScreenView::Visit(f);
    f.Required("admobToggle", admobToggle);
    f.Required("unityAdsToggle", unityAdsToggle);
    f.Required("settingsButton", settingsButton);
    f.Required("acceptButton", acceptButton);
    f.Required("acceptAllButton", acceptAllButton);
    f.Required("rejectAllButton", rejectAllButton);
    f.Required("admobPolicyButton", admobPolicyButton);
    f.Required("unityPolicyButton", unityPolicyButton);
    f.Required("mainSubPage", mainSubPage);
    f.Required("settingsSubPage", settingsSubPage);
    f.Required("settingsTextHeader", settingsTextHeader);
}

} // namespace CoreV2::UI::ConsentScreen
