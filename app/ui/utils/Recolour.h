#pragma once

// Tints a snapping carousel's panels by their distance from the centre: the carousel's transition value 0 gives
// `targetColor`, 1 gives white, always opaque. A panel that carries a ScrollSnapImage is tinted through that
// component's image instead of the graphic the carousel hands in. Put it on the object of any ScrollSnap, with the
// value range set in its template (the base's defaults give white at the centre and the target colour from one panel
// away). UI thread only.

#include "platform/math/Color.h"
#include "platform/ui/TransitionEffectBase.h"

namespace CoreV2::UI::Utils {

class Recolour : public platform::TransitionEffectBase {
public:
    void Visit(platform::Fields& f) override;
    void OnTransition(platform::Graphic& graphic, float value) override;

    platform::Color targetColor = platform::Color::White();
};

} // namespace CoreV2::UI::Utils
