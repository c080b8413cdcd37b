#include "app/ui/utils/Recolour.h"

#include "app/ui/utils/ColorEffect.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"

namespace CoreV2::UI::Utils {

void Recolour::Visit(platform::Fields& f)
{
    TransitionEffectBase::Visit(f);
    f.Field("targetColor", targetColor);
}

// The same blend as the item effect's, always opaque: the target's alpha is not used.
void Recolour::OnTransition(platform::Graphic& graphic, float value)
{
    graphic.SetColor(ColorEffect::Blend(targetColor, value).WithAlpha(1));
}

} // namespace CoreV2::UI::Utils
