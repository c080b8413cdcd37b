#include "app/ui/screens/PrivacyScreen/PrivacyScreenView.h"

#include "platform/runtime/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/ScrollRect.h"

namespace CoreV2::UI::PrivacyScreen {

void PrivacyScreenView::Visit(platform::Fields& f)
{
    BaseScreenViewWithHeader::Visit(f);
    f.Required("descriptionScrollRect", descriptionScrollRect);
    f.Required("acceptButton", acceptButton);
    f.Required("contentFitter", contentFitter);
    f.Required("policyText", policyText);
    f.Field("publisherContact", publisherContact);
}

} // namespace CoreV2::UI::PrivacyScreen
