#pragma once

// The base of effects that a ScrollSnap on the same object applies to its panels, every frame, in component order.
// The carousel hands it each panel's first graphic with the panel's displacement from the centre; the effect takes
// the distance (the displacement's absolute value, in panel spacings), maps it linearly so that minDisplacement
// gives minValue and maxDisplacement gives maxValue, clamps the result to the range between those two values, and
// passes the graphic and the value to OnTransition. The defaults give 1 at the centre and 0 from one panel away.

#include "platform/runtime/Component.h"

namespace platform {

class Graphic;

class TransitionEffectBase : public Component {
public:
    void Visit(Fields& f) override;

    float minDisplacement = 0;
    float maxDisplacement = 1;
    float minValue = 1;
    float maxValue = 0;

    // The value for a panel `displacement` panel spacings from the centre, either side.
    float ValueAt(float displacement) const;
    void Apply(Graphic& graphic, float displacement) { OnTransition(graphic, ValueAt(displacement)); }

    virtual void OnTransition(Graphic& graphic, float value) = 0;
};

} // namespace platform
