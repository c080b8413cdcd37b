#include "app/ui/screens/HelpScreen/HelpScreenView.h"

#include "platform/runtime/Fields.h"
#include "platform/ui/Button.h"

namespace CoreV2::UI::HelpScreen {

void HelpScreenView::Visit(platform::Fields& f)
{
    BaseScreenViewWithClose::Visit(f);
    f.Required("policyBtn", policyBtn);
}

} // namespace CoreV2::UI::HelpScreen
