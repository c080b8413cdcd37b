#include "app/ui/screens/LanguagePopup/SettingsPageView.h"

#include "platform/runtime/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"

namespace CoreV2::UI::LanguagePopup {

void SettingsPageView::Visit(platform::Fields& f)
{
    BaseScreenViewWithClose::Visit(f);
    f.Required("scrollSnap", scrollSnap);
    f.Required("soundButton", soundButton);
    f.Field("nextButton", nextButton);
    f.Field("prevButton", prevButton);
    f.Field("policyButton", policyButton);
    f.Field("consentButton", consentButton);
}

} // namespace CoreV2::UI::LanguagePopup
