#include "app/ui/windows/BaseScreenViewWithClose.h"

#include "platform/runtime/Fields.h"
#include "platform/ui/Button.h"

namespace CoreV2::UI {

void BaseScreenViewWithClose::Visit(platform::Fields& f)
{
    BaseScreenView::Visit(f);
    f.Required("closeButton", closeButton);
}

} // namespace CoreV2::UI
