#include "app/ui/screens/UniversalMessage/UniversalMessageView.h"

#include "platform/runtime/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace CoreV2::UI::UniversalMessage {

void UniversalMessageView::Visit(platform::Fields& f)
{
    BaseScreenView::Visit(f);
    f.Required("messageText", messageText);
    f.Required("yesButton", yesButton);
}

} // namespace CoreV2::UI::UniversalMessage
