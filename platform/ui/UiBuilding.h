#pragma once

// Small steps for UI that the platform builds in code (the ad and review overlays) rather than from scene files.

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"

#include <string>

namespace platform {

class GameObject;
class Label;
class RectTransform;

// A rectangle that fills its parent's.
RectTransform& AddStretchedRect(GameObject& object);
// A rectangle of `size` units centred on its parent's, moved by `offset`.
RectTransform& AddCentredRect(GameObject& object, Vec2 size, Vec2 offset);
// Text centred in the object's rectangle; it takes no taps, so they fall through to what lies beneath.
Label& AddCaption(GameObject& object, std::string text, float size, Color color);

} // namespace platform
