#include "app/ui/screens/PrivacyScreen/PrivacyScreenView.h"

#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/ScrollRect.h"

namespace CoreV2::UI::PrivacyScreen {

void PrivacyScreenView::Visit(platform::Fields& f)
{
    BaseScreenViewWithHeader::Visit(f);
    f.Required("descriptionScrollRect", descriptionScrollRect);
    f.Required("acceptButton", acceptButton);
    f.Required("contentFitter", contentFitter);
}

} // namespace CoreV2::UI::PrivacyScreen
