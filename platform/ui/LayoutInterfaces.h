#pragma once

// The roles components take in layout. UiSystem::Layout first asks every ILayoutSelfController, children before
// parents, to size its own rectangle (measuring ILayoutElement preferred sizes), then every ILayoutGroup, parents
// before children, to place its children.

#include "platform/math/Vec2.h"

namespace platform {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // In canvas units.
    virtual Vec2 PreferredSize() = 0;
};

class ILayoutSelfController {
public:
    virtual ~ILayoutSelfController() = default;
    virtual void FitSize() = 0;
};

class ILayoutGroup {
public:
    virtual ~ILayoutGroup() = default;
    virtual void PlaceChildren() = 0;
};

} // namespace platform
