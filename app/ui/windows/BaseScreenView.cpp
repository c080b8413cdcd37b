#include "app/ui/windows/BaseScreenView.h"

#include "platform/runtime/Fields.h"

namespace CoreV2::UI {

void BaseScreenView::Visit(platform::Fields& f) { f.Field("withBanner", withBanner); }

} // namespace CoreV2::UI
