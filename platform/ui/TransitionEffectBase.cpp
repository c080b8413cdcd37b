/*
 * Maps a panel's distance from the centre to an effect value by clamped linear interpolation.
 */
#include "platform/ui/TransitionEffectBase.h"

#include "platform/runtime/Fields.h"

#include <algorithm>
#include <cmath>

namespace platform {

void TransitionEffectBase::Visit(Fields& f)
{
    f.Field("minDisplacement", minDisplacement);
    f.Field("maxDisplacement", maxDisplacement);
    f.Field("minValue", minValue);
    f.Field("maxValue", maxValue);
}

float TransitionEffectBase::ValueAt(float displacement) const
{
    float distance = std::fabs(displacement);
    float span = maxDisplacement - minDisplacement;
    // A zero-width range is a step at its one displacement.
    float t = span != 0 ? (distance - minDisplacement) / span : (distance < minDisplacement ? 0.f : 1.f);
    float value = minValue + (maxValue - minValue) * t;
    // minValue may be the larger, as by default, so the bounds are sorted first. With the defaults
    // -0.25 gives 0.75, and 3 gives -2, clamped to 0.
    return std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

} // namespace platform
