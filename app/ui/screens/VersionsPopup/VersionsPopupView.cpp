#include "app/ui/screens/VersionsPopup/VersionsPopupView.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"

namespace CoreV2::UI::VersionsPopup {

void VersionsPopupView::Visit(platform::Fields& f)
{
    BaseScreenViewWithHeader::Visit(f);
    f.Required("versionsText", versionsText);
    f.Required("instructionButton", instructionButton);
    f.Field("backdropButton", backdropButton);
}

void VersionsPopupView::CheckNeeds(const platform::Needs& need) const
{
    need.Require(versionsText && versionsText->Owner().GetComponent<platform::LocalizedLabel>(), "versionsText",
                 "the path of a label that also carries a LocalizedLabel");
}

} // namespace CoreV2::UI::VersionsPopup
