#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

VerticalLayoutGroup::VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}

} // namespace platform
