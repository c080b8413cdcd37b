#pragma once

// Lines up the active children that have a RectTransform, one after another along a main axis (vertical: top to
// bottom; horizontal: left to right), inside `padding` and `spacing` apart, with the block and each child aligned by
// `childAlignment`. It re-anchors each child at its parent's top-left, with a top-left pivot. A child's size is its
// preferred size when the group controls that axis and the child has an ILayoutElement, else its current size;
// along the cross axis a controlled child is stretched to the space inside the padding. As an ILayoutElement the
// group prefers the size that holds its children exactly. VerticalLayoutGroup and HorizontalLayoutGroup pick the
// axis.

#include "platform/runtime/Component.h"
#include "platform/runtime/Fields.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"

#include <span>
#include <vector>

namespace platform {

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
std::span<const EnumName> EnumNames(ChildAlignment);

// In units, inside the group's rectangle.
struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

class LayoutGroup : public Component, public ILayoutGroup, public ILayoutElement {
public:
    void Visit(Fields& f) override;

    Padding padding;
    // Units between neighbouring children along the main axis.
    float spacing = 0;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;

    Axis MainAxis() const { return mainAxis; }

    void PlaceChildren() override;
    Vec2 PreferredSize() override;

protected:
    explicit LayoutGroup(Axis axis) : mainAxis(axis) {}

private:
    struct Child {
        RectTransform* rect;
        Vec2 size;
    };
    std::vector<Child> MeasureChildren() const;
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }

    Axis mainAxis;
};

} // namespace platform
