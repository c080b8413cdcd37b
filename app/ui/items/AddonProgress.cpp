#include "app/ui/items/AddonProgress.h"

#include "app/mods/MinecraftPlugin.h"
#include "platform/base/Time.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace CoreV2::UI::Items {

void AddonProgress::Visit(platform::Fields& f)
{
    f.Required("fill", fill);
    f.Field("panel", panel);
    f.Field("showAfter", showAfter);
    f.InjectRequired("bridge", bridge);
}

void AddonProgress::OnEnable()
{
    prepared = false;
    running = 0;
    ShowShare(0);
    if (panel)
        panel->SetActive(false);
}

void AddonProgress::Update()
{
    const InstallProgress* progress = bridge->Preparing();
    if (progress) {
        prepared = true;
        running += platform::Time::DeltaTime();
        ShowShare(progress->Fraction());
    } else {
        running = 0;
        ShowShare(prepared ? 1.0f : 0.0f);
    }
    if (panel)
        panel->SetActive(progress && running >= showAfter);
}

void AddonProgress::ShowShare(float share)
{
    if (fill)
        fill->anchorMax.x = share;
}

} // namespace CoreV2::UI::Items
