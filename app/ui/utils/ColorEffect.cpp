#include "app/ui/utils/ColorEffect.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace CoreV2::UI::Utils {

namespace {

void CollectActiveGraphics(const platform::GameObject& object, std::vector<platform::Graphic*>& into)
{
    if (!object.ActiveInHierarchy())
        return;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* graphic = dynamic_cast<platform::Graphic*>(&object.ComponentAt(i)); graphic && graphic->Enabled())
            into.push_back(graphic);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        CollectActiveGraphics(object.Child(i), into);
}

} // namespace

void ColorEffect::Visit(platform::Fields& f) { f.Field("targetColor", targetColor); }

platform::Color ColorEffect::Blend(platform::Color target, float ratio)
{
    auto channel = [ratio](float c) { return c + (1 - c) * ratio; };
    return {channel(target.r), channel(target.g), channel(target.b), channel(target.a)};
}

void ColorEffect::OnItemUpdated(platform::RectTransform& item, float displacement)
{
    std::vector<platform::Graphic*> graphics;
    CollectActiveGraphics(item.Owner(), graphics);
    FadeGraphics(graphics, Blend(targetColor, AbsoluteEffectRatio(displacement)));
}

void ColorEffect::FadeGraphics(const std::vector<platform::Graphic*>& graphics, platform::Color color)
{
    for (auto* graphic : graphics)
        Fade(*graphic, color);
}

void ColorEffect::Fade(platform::Graphic& graphic, platform::Color color) { graphic.SetColor(color); }

} // namespace CoreV2::UI::Utils
