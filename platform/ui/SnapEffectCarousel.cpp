/*
 * Extends the carousel with item effects, held weakly in `liveEffects` and run from the
 * OnPanelsPlaced hook, so they see panels already in position.
 */
#include "platform/ui/SnapEffectCarousel.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/ui/ItemEffectBase.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void SnapEffectCarousel::Visit(Fields& f)
{
    ScrollSnap::Visit(f);
    f.Field("effects", effects);
}

void SnapEffectCarousel::Awake()
{
    // Filled before the base wakes, because its Place already calls OnPanelsPlaced. Effects added
    // before waking run ahead of these, and one listed twice runs twice.
    for (ItemEffectBase* effect : effects) {
        if (effect)
            liveEffects.emplace_back(effect);
    }
    ScrollSnap::Awake();
}

void SnapEffectCarousel::AddEffect(ItemEffectBase& effect)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    liveEffects.emplace_back(&effect);
}

void SnapEffectCarousel::OnPanelsPlaced(const std::vector<GameObject*>& panels)
{
    std::erase_if(liveEffects, [](const Weak<ItemEffectBase>& w) { return w.IsEmpty(); });
    // A copy, so that an effect that adds effects changes only later frames.
    auto current = liveEffects;
    for (auto& weak : current) {
        ItemEffectBase* effect = weak.Get();
        // A disabled effect is passed over but stays in the list, so enabling it brings it back at
        // its old place in the order.
        if (!effect || !effect->Enabled())
            continue;
        for (size_t i = 0; i < panels.size(); ++i) {
            if (auto* rect = panels[i]->GetComponent<RectTransform>())
                effect->OnItemUpdated(*rect, Displacement(static_cast<int>(i)));
        }
    }
}

} // namespace platform
