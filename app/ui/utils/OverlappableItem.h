#pragma once

// A box collider paired with the rectangle of its object, for the overlap tests of UIOverlaps. The rectangle is
// unset when the collider's object has none. Both are held weakly, as either object may go first.

#include "platform/base/Object.h"

namespace platform {
class BoxCollider;
class RectTransform;
} // namespace platform

namespace CoreV2::UI::Utils {

class OverlappableItem {
public:
    explicit OverlappableItem(platform::BoxCollider& coll);

    platform::Weak<platform::RectTransform> itemTrans;
    platform::Weak<platform::BoxCollider> itemCollider;
};

} // namespace CoreV2::UI::Utils
