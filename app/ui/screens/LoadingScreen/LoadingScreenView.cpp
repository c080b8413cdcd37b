#include "app/ui/screens/LoadingScreen/LoadingScreenView.h"

#include "platform/runtime/Fields.h"
#include "platform/ui/Image.h"

namespace CoreV2::UI::LoadingScreen {

void LoadingScreenView::Visit(platform::Fields& f)
{
    BaseScreenView::Visit(f);
    f.Required("progressImages", progressImages, 3);
}

} // namespace CoreV2::UI::LoadingScreen
