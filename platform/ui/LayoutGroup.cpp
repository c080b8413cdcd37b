/*
 * Measures the active children and writes anchors, size and position into their RectTransforms so
 * that they form one row or column. PreferredSize and PlaceChildren both start from
 * MeasureChildren, so the space a group asks for and the places it gives rest on the same sizes.
 * Axes are handled as numbers, 0 for x and 1 for y, which lets one piece of code serve both
 * directions. Nothing is kept between calls: children are measured again each time, and a nested
 * group measures its own children in turn.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

constexpr std::array<EnumName, 9> ChildAlignmentNames{{
    {"UpperLeft", 0},
    {"UpperCenter", 1},
    {"UpperRight", 2},
    {"MiddleLeft", 3},
    {"MiddleCenter", 4},
    {"MiddleRight", 5},
    {"LowerLeft", 6},
    {"LowerCenter", 7},
    {"LowerRight", 8},
}};

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Offsets below are measured from the rectangle's top-left corner, rightwards and downwards, so that both axes
// read in the order children are placed.
Vec2 AlignmentFraction(ChildAlignment alignment)
{
    // The enumerators run row by row, three to a row, so the remainder picks the column and the
    // quotient the row: MiddleRight is 5, giving 2 / 2 = 1 across and 1 / 2 = 0.5 down. Reordering
    // the enum breaks this and the name table.
    int index = static_cast<int>(alignment);
    return {static_cast<float>(index % 3) / 2, static_cast<float>(index / 3) / 2};
}

// Component order decides between several elements; a disabled one is passed over, and null means
// the child keeps its current size.
ILayoutElement* FirstLayoutElement(const GameObject& object)
{
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (auto* element = dynamic_cast<ILayoutElement*>(&component); element && component.Enabled())
            return element;
    }
    return nullptr;
}

} // namespace

std::span<const EnumName> EnumNames(ChildAlignment) { return ChildAlignmentNames; }

void LayoutGroup::Visit(Fields& f)
{
    f.Field("paddingLeft", padding.left);
    f.Field("paddingRight", padding.right);
    f.Field("paddingTop", padding.top);
    f.Field("paddingBottom", padding.bottom);
    f.Field("spacing", spacing);
    f.Field("childAlignment", childAlignment);
    f.Field("childControlWidth", childControlWidth);
    f.Field("childControlHeight", childControlHeight);
}

std::vector<LayoutGroup::Child> LayoutGroup::MeasureChildren() const
{
    std::vector<Child> children;
    for (size_t i = 0; i < Owner().ChildCount(); ++i) {
        GameObject& object = Owner().Child(i);
        auto* rect = object.GetComponent<RectTransform>();
        if (!object.ActiveSelf() || !rect)
            continue;
        Vec2 size = rect->Size();
        if (ILayoutElement* element = FirstLayoutElement(object);
            element && (childControlWidth || childControlHeight)) {
            // Asked once for both axes, since measuring may walk a whole nested group; an axis the
            // group does not control keeps the current size.
            Vec2 preferred = element->PreferredSize();
            for (int axis : {0, 1}) {
                if (Controls(axis))
                    At(size, axis) = At(preferred, axis);
            }
        }
        children.push_back({rect, size});
    }
    return children;
}

Vec2 LayoutGroup::PreferredSize()
{
    int main = static_cast<int>(mainAxis);
    int cross = 1 - main;
    Vec2 size{padding.left + padding.right, padding.top + padding.bottom};
    auto children = MeasureChildren();
    float largest = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        // Spacing is added from the second child on: heights 30 and 40 with spacing 10 and padding
        // 5 + 5 give 10 + 30 + 50 = 90.
        At(size, main) += At(children[i].size, main) + (i > 0 ? spacing : 0);
        largest = std::max(largest, At(children[i].size, cross));
    }
    At(size, cross) += largest;
    return size;
}

void LayoutGroup::PlaceChildren()
{
    auto* rect = Owner().GetComponent<RectTransform>();
    if (!rect)
        return;
    int main = static_cast<int>(mainAxis);
    int cross = 1 - main;
    Vec2 own = rect->Size();
    Vec2 inner{own.x - padding.left - padding.right, own.y - padding.top - padding.bottom};
    Vec2 start{padding.left, padding.top};
    Vec2 align = AlignmentFraction(childAlignment);

    auto children = MeasureChildren();
    float total = 0;
    for (size_t i = 0; i < children.size(); ++i)
        total += At(children[i].size, main) + (i > 0 ? spacing : 0);

    // The leftover space is shared out by the alignment: 200 inside, 120 of children and a
    // fraction of 0.5 start the block 40 past the padding. Children that are too long make the
    // leftover negative, so the block then sticks out at the start, the end or both.
    float cursor = At(start, main) + (At(inner, main) - total) * At(align, main);
    for (Child& child : children) {
        Vec2 size = child.size;
        // A controlled child fills the cross axis, with or without an ILayoutElement, which leaves
        // no space for the alignment to act on.
        if (Controls(cross))
            At(size, cross) = At(inner, cross);
        Vec2 offset;
        At(offset, main) = cursor;
        At(offset, cross) = At(start, cross) + (At(inner, cross) - At(size, cross)) * At(align, cross);

        RectTransform& r = *child.rect;
        // With both anchors in one point the anchor span is zero, so sizeDelta is the whole size.
        r.anchorMin = r.anchorMax = r.pivot = Vec2{0, 1};
        r.sizeDelta = size;
        // Offsets run downwards while anchoredPosition has y up, hence the sign.
        r.anchoredPosition = {offset.x, -offset.y};
        cursor += At(size, main) + spacing;
    }
}

} // namespace platform
