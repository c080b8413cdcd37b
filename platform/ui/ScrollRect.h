#pragma once

// Scrolls a content rectangle inside a viewport along the enabled axes: a drag moves the content with the pointer,
// a wheel step moves it `scrollSensitivity` units. The content never leaves the viewport; content smaller than the
// viewport along an axis stays at its start (the left, the top). Moves follow the pointer's own deltas, never a
// speed, so a long frame cannot throw the content. After each layout pass the content is clamped again, so content
// that shrinks stays in view. Clipping is left to a RectMask2D on the viewport. UI thread only.

#include "platform/base/Event.h"
#include "platform/math/Vec2.h"
#include "platform/runtime/Component.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {

class RectTransform;

class ScrollRect : public Component, public IDragHandler, public IScrollHandler, public ILayoutGroup {
public:
    void Visit(Fields& f) override;

    RectTransform* content = nullptr;
    // Null: the scroll rect's own rectangle.
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    // Units the content moves per wheel step.
    float scrollSensitivity = 40;

    // The normalized position, each time the content has moved.
    Event<Vec2> onValueChanged;

    // Each axis from 0 to 1: horizontal 0 shows the left end, vertical 1 the top. An axis along which the content
    // fits in the viewport reads as its start (horizontal 0, vertical 1). Setting clamps to 0..1.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // How far the content is scrolled down from its top, in screen pixels: exact where a normalized position of
    // very tall content would round. Setting clamps to the range.
    float VerticalScroll() const { return Scrolled(1); }
    void SetVerticalScroll(float pixels);

    RectTransform* ViewRect() const;

    void OnDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;
    // Keeps the content in range once layout has sized it.
    void PlaceChildren() override;

private:
    // How far, in pixels, the content is scrolled from its start along `axis`, and how far it can be.
    float Scrolled(int axis) const;
    float Range(int axis) const;
    void SetScrolled(int axis, float pixels);
    // Runs `move`, clamps the enabled axes and reports if the content ended up elsewhere.
    template <class F>
    void MoveAndNotify(F&& move);
    void ClampEnabledAxes();
    bool Enabled(int axis) const { return axis == 0 ? horizontal : vertical; }
};

} // namespace platform
