#pragma once

// The root of a UI tree, or a nested drawing layer. A root canvas covers the screen and scales its units so that
// its reference resolution fits (blending the width and height ratios by `matchWidthOrHeight`, 0 = width).
// A nested canvas with `overrideSorting` draws itself and its children after everything of a lower sorting order
// (and before higher), wherever it sits in the hierarchy; hit testing follows the same order.

#include "platform/math/Vec2.h"
#include "platform/runtime/Component.h"

namespace platform {

class Canvas : public Component {
public:
    void Visit(Fields& f) override;

    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    bool overrideSorting = false;
    int sortingOrder = 0;

    // A canvas with no canvas above it.
    bool IsRoot() const;
    float ScaleFactor() const;
    // The screen in this canvas's units.
    Vec2 UnitsSize() const;
};

} // namespace platform
