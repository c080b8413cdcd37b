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

Vec2 RectTransform::ParentSize() const
{
    if (RectTransform* parent = ParentRect())
        return parent->Size();
    return {0, 0};
}

Rect RectTransform::LocalRect() const
{
    if (auto* canvas = Owner().GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
        Vec2 units = canvas->UnitsSize();
        return {0, 0, units.x, units.y};
    }
    Vec2 parent = ParentSize();
    Vec2 anchorSpan = (anchorMax - anchorMin) * parent;
    Vec2 size = anchorSpan + sizeDelta;
    Vec2 pivotPosition = anchorMin * parent + anchorSpan * pivot + anchoredPosition;
    Vec2 corner = pivotPosition - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

Vec2 RectTransform::Size() const
{
    Rect local = LocalRect();
    return {local.width, local.height};
}

float RectTransform::ScaleFactor() const
{
    for (const GameObject* object = &Owner(); object; object = object->Parent()) {
        if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->IsRoot())
            return canvas->ScaleFactor();
    }
    return 1;
}

Rect RectTransform::WorldRect() const
{
    Rect local = LocalRect();
    RectTransform* parent = ParentRect();
    if (!parent || (Owner().GetComponent<Canvas>() && Owner().GetComponent<Canvas>()->IsRoot())) {
        float scale = ScaleFactor();
        return {local.x * scale, local.y * scale, local.width * scale, local.height * scale};
    }
    Rect origin = parent->WorldRect();
    float scale = ScaleFactor();
    return {origin.x + local.x * scale, origin.y + local.y * scale, local.width * scale, local.height * scale};
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const
{
    Rect r = WorldRect();
    return {Vec2{r.x, r.y}, Vec2{r.x, r.Top()}, Vec2{r.Right(), r.Top()}, Vec2{r.Right(), r.y}};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Vec2 parent = ParentSize();
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

} // namespace platform
