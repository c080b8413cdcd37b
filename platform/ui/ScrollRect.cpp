/*
 * Turns drags, wheel steps, setter calls and layout passes into changes of the content's anchored
 * position. They all go through MoveAndNotify, which runs the move, clamps the enabled axes and
 * raises onValueChanged if the position differs. Distances are measured in world pixels by
 * Scrolled and Range, while the anchored position is in units, so the scale factor converts
 * between the two.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int X = 0;
constexpr int Y = 1;

float& At(Vec2& v, int axis) { return axis == X ? v.x : v.y; }

} // namespace

void ScrollRect::Visit(Fields& f)
{
    f.Field("content", content);
    f.Field("viewport", viewport);
    f.Field("horizontal", horizontal);
    f.Field("vertical", vertical);
    f.Field("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::ViewRect() const { return viewport ? viewport : Owner().GetComponent<RectTransform>(); }

// Measured on world rectangles, so the content may sit anywhere below the viewport, not only as its child.
float ScrollRect::Scrolled(int axis) const
{
    // Both axes count positive away from the start: a content left edge at -100 under a viewport
    // edge at 0 reads 100 on X, and a content top 100 above the viewport's reads 100 on Y.
    RectTransform* view = ViewRect();
    if (!content || !view)
        return 0;
    Rect c = content->WorldRect();
    Rect v = view->WorldRect();
    return axis == X ? v.x - c.x : c.Top() - v.Top();
}

float ScrollRect::Range(int axis) const
{
    RectTransform* view = ViewRect();
    if (!content || !view)
        return 0;
    Rect c = content->WorldRect();
    Rect v = view->WorldRect();
    // Zero when the content fits, which pins it to its start and keeps the upper bound given to
    // std::clamp from falling below the lower one.
    return std::max(0.f, axis == X ? c.width - v.width : c.height - v.height);
}

void ScrollRect::SetScrolled(int axis, float pixels)
{
    if (!content)
        return;
    // Works by difference from the measured position, so it needs no knowledge of the content's
    // anchors or pivot. It doesn't clamp; MoveAndNotify does that afterwards.
    float change = pixels - Scrolled(axis);
    // Scrolling further along moves the content left, or up.
    float shift = axis == X ? -change : change;
    At(content->anchoredPosition, axis) += shift / content->ScaleFactor();
}

void ScrollRect::ClampEnabledAxes()
{
    for (int axis : {X, Y}) {
        // A disabled axis is left where it is, even out of range, so the setters can still place
        // content along an axis the user can't scroll.
        if (!Enabled(axis))
            continue;
        float scrolled = Scrolled(axis);
        float clamped = std::clamp(scrolled, 0.f, Range(axis));
        if (clamped != scrolled)
            SetScrolled(axis, clamped);
    }
}

template <class F>
void ScrollRect::MoveAndNotify(F&& move)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (!content)
        return;
    // Compared after clamping, so a push against an end that is wholly clamped back raises no
    // event. The null check above also lets the moves use `content` freely.
    Vec2 before = content->anchoredPosition;
    move();
    ClampEnabledAxes();
    if (content->anchoredPosition != before)
        onValueChanged.Invoke(NormalizedPosition());
}

float ScrollRect::HorizontalNormalizedPosition() const
{
    float range = Range(X);
    return range > 0 ? std::clamp(Scrolled(X) / range, 0.f, 1.f) : 0.f;
}

float ScrollRect::VerticalNormalizedPosition() const
{
    float range = Range(Y);
    // Flipped because Scrolled counts down from the top: 200 pixels into a range of 800 reads
    // 0.75.
    return range > 0 ? std::clamp(1 - Scrolled(Y) / range, 0.f, 1.f) : 1.f;
}

Vec2 ScrollRect::NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    MoveAndNotify([&] { SetScrolled(X, std::clamp(value, 0.f, 1.f) * Range(X)); });
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    // The inverse of the getter: 0.25 with a range of 800 scrolls 600 pixels down.
    MoveAndNotify([&] { SetScrolled(Y, (1 - std::clamp(value, 0.f, 1.f)) * Range(Y)); });
}

void ScrollRect::SetNormalizedPosition(Vec2 value)
{
    MoveAndNotify([&] {
        SetScrolled(X, std::clamp(value.x, 0.f, 1.f) * Range(X));
        SetScrolled(Y, (1 - std::clamp(value.y, 0.f, 1.f)) * Range(Y));
    });
}

void ScrollRect::SetVerticalScroll(float pixels)
{
    MoveAndNotify([&] { SetScrolled(Y, pixels); });
}

void ScrollRect::OnDrag(const PointerEventData& data)
{
    MoveAndNotify([&] {
        // Pointer deltas are in pixels: 30 pixels at a scale of 1.5 move the content 20 units,
        // which keeps it under the finger.
        float scale = content->ScaleFactor();
        if (horizontal)
            content->anchoredPosition.x += data.delta.x / scale;
        if (vertical)
            content->anchoredPosition.y += data.delta.y / scale;
    });
}

void ScrollRect::OnScroll(const PointerEventData& data)
{
    // Steps toward each axis's end (right, bottom); a wheel step away from the user goes back toward the top.
    Vec2 steps{data.scrollDelta.x, -data.scrollDelta.y};
    // A scroller with one axis takes the stronger wheel axis for it, as a plain wheel has only the vertical one.
    if (vertical && !horizontal)
        steps = {0, std::fabs(steps.x) > std::fabs(steps.y) ? steps.x : steps.y};
    else if (horizontal && !vertical)
        steps = {std::fabs(steps.y) > std::fabs(steps.x) ? steps.y : steps.x, 0};
    else if (!horizontal && !vertical)
        return;
    // Sensitivity is already in units, so no scale is applied. A scrollDelta.y of -1 gives a step
    // of 1 and, at a sensitivity of 40, raises the content 40 units to show what lies below.
    MoveAndNotify([&] {
        content->anchoredPosition.x -= steps.x * scrollSensitivity;
        content->anchoredPosition.y += steps.y * scrollSensitivity;
    });
}

void ScrollRect::PlaceChildren()
{
    // The empty move leaves just the clamp, so listeners hear of a layout pass only when it forced
    // the content to shift.
    MoveAndNotify([] {});
}

} // namespace platform
