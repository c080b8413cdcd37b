#pragma once

// A LayoutGroup whose children stand in a row, left to right, each stretched to the group's height
// inside the padding while childControlHeight is on. Everything else it does is LayoutGroup's.

#include "platform/ui/LayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup();
};

} // namespace platform
