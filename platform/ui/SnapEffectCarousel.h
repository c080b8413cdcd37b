#pragma once

// A ScrollSnap that also hands every item, each frame after placing it, to the item effects listed in its `effects`
// field, in list order: the item's rect transform and its signed displacement from the centre in item spacings.
// The list is read when the carousel wakes, and AddEffect extends it later; an effect that is destroyed drops out.
// UI thread only.

#include "platform/base/Object.h"
#include "platform/ui/ScrollSnap.h"

#include <vector>

namespace platform {

class ItemEffectBase;

class SnapEffectCarousel : public ScrollSnap {
public:
    void Visit(Fields& f) override;

    void AddEffect(ItemEffectBase& effect);

protected:
    void Awake() override;
    void OnPanelsPlaced(const std::vector<GameObject*>& panels) override;

private:
    // As the scene sets it; only read on waking.
    std::vector<ItemEffectBase*> effects;
    std::vector<Weak<ItemEffectBase>> liveEffects;
};

} // namespace platform
