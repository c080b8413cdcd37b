#pragma once

// An item effect for a SnapEffectCarousel: every active graphic of an item and its children gets the colour between
// white at the centre and `targetColor` one item away (all four channels, extrapolated further out). The colour
// replaces what the graphics had. The graphics are collected afresh on every update. UI thread only.

#include "platform/math/Color.h"
#include "platform/ui/ItemEffectBase.h"

#include <vector>

namespace platform {
class Graphic;
}

namespace CoreV2::UI::Utils {

class ColorEffect : public platform::ItemEffectBase {
public:
    void Visit(platform::Fields& f) override;
    void OnItemUpdated(platform::RectTransform& item, float displacement) override;

    // The colour at `ratio` (1 at the centre): target + (white - target) * ratio, channel by channel.
    static platform::Color Blend(platform::Color target, float ratio);
    static void FadeGraphics(const std::vector<platform::Graphic*>& graphics, platform::Color color);
    static void Fade(platform::Graphic& graphic, platform::Color color);

    platform::Color targetColor = platform::Color::White();
};

} // namespace CoreV2::UI::Utils
