#pragma once

// A LayoutGroup whose children stand in a column, top to bottom, each stretched to the group's width
// inside the padding while childControlWidth is on. Everything else it does is LayoutGroup's.

#include "platform/ui/LayoutGroup.h"

namespace platform {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup();
};

} // namespace platform
