#pragma once

// The base of effects that a SnapEffectCarousel lists in its `effects` field and hands every item to, every frame:
// the item's rect transform and its signed displacement from the centre, in item spacings (0 at the centre,
// negative to the left, 1 one item to the right). An effect is a component anywhere in the scene; one effect may
// serve several carousels.

#include "platform/runtime/Component.h"

namespace platform {

class RectTransform;

class ItemEffectBase : public Component {
public:
    virtual void OnItemUpdated(RectTransform& item, float displacement) = 0;

    // 1 at the centre, 0 one item away either side, below 0 further out: not clamped, so effects may extrapolate.
    static float AbsoluteEffectRatio(float displacement);
};

} // namespace platform
