/*
 * Turns anchors, pivot, offset and size into rectangles, in canvas units and in screen pixels.
 * Place climbs to the root canvas, or to the topmost RectTransform in an unbroken chain, and works
 * back down, with LocalIn resolving each level against its parent's size. Size, WorldRect and
 * GetWorldCorners rest on it. No result is stored, so a changed field shows in the next call, and
 * each call pays for the climb.
 */
#include "platform/ui/RectTransform.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

void RectTransform::Visit(Fields& f)
{
    f.Field("anchorMin", anchorMin);
    f.Field("anchorMax", anchorMax);
    f.Field("pivot", pivot);
    f.Field("anchoredPosition", anchoredPosition);
    f.Field("sizeDelta", sizeDelta);
}

RectTransform* RectTransform::ParentRect() const
{
    GameObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsRootCanvas() const
{
    auto* canvas = Owner().GetComponent<Canvas>();
    return canvas && canvas->IsRoot();
}

Rect RectTransform::LocalIn(Vec2 parent) const
{
    // For a parent 400 wide, anchors 0 and 1, sizeDelta -40, pivot 0.5 and no offset, the width is
    // 360, the pivot lies at 200 and the left edge at 20.
    Vec2 anchorSpan = (anchorMax - anchorMin) * parent;
    Vec2 size = anchorSpan + sizeDelta;
    Vec2 pivotPosition = anchorMin * parent + anchorSpan * pivot + anchoredPosition;
    Vec2 corner = pivotPosition - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

RectTransform::Placement RectTransform::Place() const
{
    // A root canvas takes its size from the canvas and sits at the screen's origin; its own
    // anchors, pivot and sizeDelta are not read.
    if (IsRootCanvas()) {
        auto* canvas = Owner().GetComponent<Canvas>();
        Vec2 units = canvas->UnitsSize();
        float scale = canvas->ScaleFactor();
        return {{0, 0, units.x * scale, units.y * scale}, units, scale};
    }
    RectTransform* parent = ParentRect();
    // Without a parent rectangle the anchors act on a zero size, so sizeDelta alone gives the
    // size. The scale has to be looked up, as no parent placement hands it down.
    if (!parent) {
        Rect local = LocalIn({0, 0});
        float scale = ScaleFactor();
        return {{local.x * scale, local.y * scale, local.width * scale, local.height * scale},
                {local.width, local.height},
                scale};
    }
    // Not a root canvas itself, so its scale is the first root canvas's above it: the parent's.
    Placement up = parent->Place();
    Rect local = LocalIn(up.size);
    return {{up.world.x + local.x * up.scale, up.world.y + local.y * up.scale, local.width * up.scale,
             local.height * up.scale},
            {local.width, local.height},
            up.scale};
}

Rect RectTransform::LocalRect() const
{
    if (IsRootCanvas()) {
        Vec2 units = Owner().GetComponent<Canvas>()->UnitsSize();
        return {0, 0, units.x, units.y};
    }
    RectTransform* parent = ParentRect();
    return LocalIn(parent ? parent->Place().size : Vec2{0, 0});
}

Vec2 RectTransform::Size() const { return Place().size; }

float RectTransform::ScaleFactor() const
{
    // Canvases that are not roots are passed over, so nested ones take the root's scale.
    for (const GameObject* object = &Owner(); object; object = object->Parent()) {
        if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->IsRoot())
            return canvas->ScaleFactor();
    }
    return 1;
}

Rect RectTransform::WorldRect() const { return Place().world; }

std::array<Vec2, 4> RectTransform::GetWorldCorners() const
{
    Rect r = WorldRect();
    return {Vec2{r.x, r.y}, Vec2{r.x, r.Top()}, Vec2{r.Right(), r.Top()}, Vec2{r.Right(), r.y}};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    RectTransform* parentRect = ParentRect();
    Vec2 parent = parentRect ? parentRect->Size() : Vec2{0, 0};
    // The inverse of LocalIn's size: 360 wanted in a parent 400 wide with anchors 0 and 1 stores
    // -40. The pivot's position does not depend on sizeDelta, so the rectangle grows or shrinks
    // around its pivot.
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

} // namespace platform
