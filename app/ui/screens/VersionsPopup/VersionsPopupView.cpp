#include "app/ui/screens/VersionsPopup/VersionsPopupView.h"

#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace CoreV2::UI::VersionsPopup {

void VersionsPopupView::Visit(platform::Fields& f)
{
    BaseScreenViewWithHeader::Visit(f);
    f.Required("versionsText", versionsText);
    f.Required("instructionButton", instructionButton);
}

} // namespace CoreV2::UI::VersionsPopup
