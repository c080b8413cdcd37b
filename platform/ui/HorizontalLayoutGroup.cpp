/*
 * Picks the horizontal axis; the layout work is LayoutGroup's.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

namespace platform {

HorizontalLayoutGroup::HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}

} // namespace platform
