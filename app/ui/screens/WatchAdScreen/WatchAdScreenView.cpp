#include "app/ui/screens/WatchAdScreen/WatchAdScreenView.h"

#include "platform/runtime/Fields.h"
#include "platform/ui/Button.h"

namespace CoreV2::UI::WatchAdScreen {

void WatchAdScreenView::Visit(platform::Fields& f)
{
    BaseScreenView::Visit(f);
    f.Required("yesButton", yesButton);
    f.Required("noButton", noButton);
    f.Field("backdropButton", backdropButton);
}

} // namespace CoreV2::UI::WatchAdScreen
