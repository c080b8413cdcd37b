/*
 * Copies a preferred size, measured by another component on the same object, into that object's
 * rectangle. The fitter does no measuring itself, and calls the layout element only when at least
 * one axis is to be fitted.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<EnumName, 2> FitModeNames{{{"Unconstrained", 0}, {"PreferredSize", 1}}};
} // namespace

std::span<const EnumName> EnumNames(FitMode) { return FitModeNames; }

void ContentSizeFitter::Visit(Fields& f)
{
    f.Field("horizontalFit", horizontalFit);
    f.Field("verticalFit", verticalFit);
}

void ContentSizeFitter::FitSize()
{
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)
        return;
    auto* rect = Owner().GetComponent<RectTransform>();
    if (!rect)
        return;
    ILayoutElement* element = nullptr;
    // Component order decides: the search stops at the first enabled match, and later ones are
    // ignored.
    for (size_t i = 0; i < Owner().ComponentCount() && !element; ++i) {
        Component& component = Owner().ComponentAt(i);
        if (component.Enabled())
            element = dynamic_cast<ILayoutElement*>(&component);
    }
    if (!element)
        return;
    // Both axes use this one measurement. A label wraps to the width it has now, so its height
    // answers a width set below only when it is next measured.
    Vec2 preferred = element->PreferredSize();
    if (horizontalFit == FitMode::PreferredSize)
        rect->SetSizeWithCurrentAnchors(Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize)
        rect->SetSizeWithCurrentAnchors(Axis::Vertical, preferred.y);
}

} // namespace platform
