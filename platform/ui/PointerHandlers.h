#pragma once

// The pointer events the event system delivers, each to the first active component on the object under the
// pointer, or on its nearest ancestor, that handles that kind. Positions are screen pixels, y up.

#include "platform/math/Vec2.h"

namespace platform {

class GameObject;

struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    // Movement since the previous drag event.
    Vec2 delta;
    // Wheel steps; positive is away from the user (scroll up).
    Vec2 scrollDelta;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and release over the same handler, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

} // namespace platform
