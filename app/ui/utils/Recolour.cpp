#include "app/ui/utils/Recolour.h"

#include "app/ui/items/ScrollSnapImage.h"
#include "app/ui/utils/ColorEffect.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace CoreV2::UI::Utils {

void Recolour::Visit(platform::Fields& f)
{
    TransitionEffectBase::Visit(f);
    f.Field("targetColor", targetColor);
}

// The same blend as the item effect's, always opaque: the target's alpha is not used.
void Recolour::OnTransition(platform::Graphic& graphic, float value)
{
    // A gallery panel's screenshot is the image its ScrollSnapImage shows, which need not be the panel's own graphic.
    platform::Graphic* tinted = &graphic;
    if (auto* panel = graphic.Owner().GetComponent<Items::ScrollSnapImage>(); panel && panel->Image())
        tinted = panel->Image();
    tinted->SetColor(ColorEffect::Blend(targetColor, value).WithAlpha(1));
}

} // namespace CoreV2::UI::Utils
