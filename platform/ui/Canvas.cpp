/*
 * Converts between the screen's pixels and a canvas's own units. ScaleFactor gives pixels per
 * unit, and UnitsSize divides the screen by it, so both follow a change of screen size at the next
 * call.
 */
#include "platform/ui/Canvas.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace platform {

void Canvas::Visit(Fields& f)
{
    f.Field("referenceResolution", referenceResolution);
    f.Field("matchWidthOrHeight", matchWidthOrHeight);
    f.Field("overrideSorting", overrideSorting);
    f.Field("sortingOrder", sortingOrder);
}

bool Canvas::IsRoot() const
{
    for (GameObject* object = Owner().Parent(); object; object = object->Parent()) {
        if (object->GetComponent<Canvas>())
            return false;
    }
    return true;
}

float Canvas::ScaleFactor() const
{
    // A side of zero or less has no usable ratio or logarithm.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    float byWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    float byHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: twice the reference width and half its
    // height, matched at 0.5, give 1 and -1, so 0 and a scale of 1.
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

Vec2 Canvas::UnitsSize() const
{
    float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

} // namespace platform
