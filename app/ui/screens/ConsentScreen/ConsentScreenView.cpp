#include "app/ui/screens/ConsentScreen/ConsentScreenView.h"

#include "platform/runtime/GameObject.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace CoreV2::UI::ConsentScreen {

void ConsentScreenView::Visit(platform::Fields& f)
{
    BaseScreenView::Visit(f);
    f.Field("admobToggle", admobToggle);
    f.Field("unityAdsToggle", unityAdsToggle);
    f.Field("settingsButton", settingsButton);
    f.Field("acceptButton", acceptButton);
    f.Field("admobPolicyButton", admobPolicyButton);
    f.Field("unityPolicyButton", unityPolicyButton);
    f.Field("mainSubPage", mainSubPage);
    f.Field("settingsSubPage", settingsSubPage);
    f.Field("settingsTextHeader", settingsTextHeader);
}

} // namespace CoreV2::UI::ConsentScreen
