#pragma once

// Sizes its own rectangle to the preferred size of the first enabled ILayoutElement on its object (a layout group,
// a text label), along each axis set to PreferredSize; an Unconstrained axis is left as it is. It measures again in
// every layout pass while enabled, after the fitters below it have sized their own rectangles. With no layout
// element on the object it changes nothing.

#include "platform/runtime/Component.h"
#include "platform/runtime/Fields.h"
#include "platform/ui/LayoutInterfaces.h"

#include <span>

namespace platform {

enum class FitMode { Unconstrained, PreferredSize };
std::span<const EnumName> EnumNames(FitMode);

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    void Visit(Fields& f) override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void FitSize() override;
};

} // namespace platform
